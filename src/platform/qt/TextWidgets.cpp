#include "platform/qt/TextWidgets.h"

#include <QFontMetricsF>
#include <memory>

#include "platform/Backend.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

namespace {

Qt::Alignment HorizontalAlignment(TAlignment Alignment)
{
    switch (Alignment) {
    case taCenter:
        return Qt::AlignHCenter;
    case taRightJustify:
        return Qt::AlignRight;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

TLabelWidget::TLabelWidget(TLabel& Label)
    : TPeerWidget(Label)
{
    setTextFormat(Qt::PlainText);
    setAlignment(HorizontalAlignment(Label.Alignment()) | Qt::AlignTop);
    setWordWrap(Label.WordWrap());
    if (QWidget* Buddy = WidgetOf(Label.FocusControl()))
        setBuddy(Buddy);
    ShowAll();
}

TLabelWidget::TLabelWidget(TPanel& Panel)
    : TPeerWidget(Panel)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAlignment(Qt::AlignCenter);
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    ShowAll();
}

void TLabelWidget::ShowChange(TChange What)
{
    if (What == TChange::Caption)
        setText(QString::fromStdString(Control().Caption()));
}

void LinkLabelsTo(const TEdit& Edit, QWidget& Widget)
{
    if (!Edit.Owner())
        return;
    for (const auto& Component : Edit.Owner()->Components())
        if (const auto* Label = dynamic_cast<const TLabel*>(Component.get());
            Label && Label->FocusControl() == &Edit)
            if (auto* LabelWidget = dynamic_cast<QLabel*>(Label->Peer()))
                LabelWidget->setBuddy(&Widget);
}

TGroupBoxWidget::TGroupBoxWidget(TGroupBox& GroupBox)
    : TPeerWidget(GroupBox)
{
    ShowAll();
}

void TGroupBoxWidget::ShowChange(TChange What)
{
    if (What == TChange::Caption)
        setTitle(QString::fromStdString(Control().Caption()));
}

namespace {

// Measures as a plain-text label lays its text out, so that a label sized to its text gets the
// very size the toolkit's label asks for.
std::unique_ptr<QLabel> Measurer;

QLabel& MeasuringLabel()
{
    if (!Measurer) {
        Measurer = std::make_unique<QLabel>();
        Measurer->setTextFormat(Qt::PlainText);
        Measurer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    return *Measurer;
}

} // namespace

void FreeMeasuringLabel()
{
    Measurer.reset();
}

namespace Backend {

TTextExtent MeasureText(const TFont& Font, const std::string& Text, int WrapWidth)
{
    const QFont Shown = DesignFont(Font);
    const QFontMetricsF Metrics(Shown);
    QLabel& Label = MeasuringLabel();
    Label.setFont(Shown);
    Label.setWordWrap(WrapWidth > 0);
    Label.setText(QString::fromStdString(Text));
    const QSize Size =
        WrapWidth > 0 ? QSize(WrapWidth, Label.heightForWidth(WrapWidth)) : Label.sizeHint();
    return {Size.width(), Size.height(), Metrics.ascent(), Metrics.descent()};
}

std::unique_ptr<TPeer> MakePeer(TLabel& Label)
{
    return std::make_unique<TLabelWidget>(Label);
}

std::unique_ptr<TPeer> MakePeer(TPanel& Panel)
{
    return std::make_unique<TLabelWidget>(Panel);
}

std::unique_ptr<TPeer> MakePeer(TGroupBox& GroupBox)
{
    return std::make_unique<TGroupBoxWidget>(GroupBox);
}

} // namespace Backend
