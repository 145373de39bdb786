#include "platform/Controls.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

void SetDesignFont(QWidget& Control, const TFont& Font)
{
    QFont Design(QString::fromStdString(Font.Name));
    Design.setPixelSize(Font.Height);
    Design.setBold(Font.Style & fsBold);
    Design.setItalic(Font.Style & fsItalic);
    Design.setUnderline(false);
    Design.setStrikeOut(false);
    Control.setFont(Design);
    if (Font.Color.IsSystem())
        return;
    QPalette Palette = Control.palette();
    const QColor Colour(Font.Color.Red(), Font.Color.Green(), Font.Color.Blue());
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Palette.setColor(Role, Colour);
    Control.setPalette(Palette);
}
