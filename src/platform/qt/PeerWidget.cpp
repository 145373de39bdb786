#include "platform/qt/PeerWidget.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

#include "platform/Forms.h"

QFont DesignFont(const TFont& Font)
{
    QFont Design(QString::fromStdString(Font.Name));
    Design.setPixelSize(Font.Height);
    Design.setBold(Font.Style & fsBold);
    Design.setItalic(Font.Style & fsItalic);
    Design.setUnderline(false);
    Design.setStrikeOut(false);
    return Design;
}

void SetDesignFont(QWidget& Widget, const TFont& Font)
{
    Widget.setFont(DesignFont(Font));
    if (Font.Color.IsSystem())
        return;
    QPalette Palette = Widget.palette();
    const QColor Colour(Font.Color.Red(), Font.Color.Green(), Font.Color.Blue());
    for (QPalette::ColorRole Role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Palette.setColor(Role, Colour);
    Widget.setPalette(Palette);
}

TControl* ControlOf(QWidget* Widget)
{
    const auto* Peer = dynamic_cast<TControlWidget*>(Widget);
    return Peer ? &Peer->Control() : nullptr;
}

QWidget* WidgetOf(const TControl* Control)
{
    return Control ? dynamic_cast<QWidget*>(Control->Peer()) : nullptr;
}

QWidget* ParentWidgetOf(const TControl& Control)
{
    if (Control.Parent())
        return WidgetOf(Control.Parent());
    return Control.Owner() ? WidgetOf(Control.Owner()) : nullptr;
}

void ReleaseChildPeers(QWidget& Widget)
{
    // A focused widget that is taken away would pass the focus on; its form is going.
    if (QWidget* Focused = QApplication::focusWidget(); Focused && Widget.isAncestorOf(Focused))
        Focused->clearFocus();
    for (QWidget* Child : Widget.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (ControlOf(Child))
            Child->setParent(nullptr);
}
