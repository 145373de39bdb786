#include "platform/ExtCtrls.h"

TPanel::TPanel(QWidget* Parent)
    : TDesigned(Parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
}
