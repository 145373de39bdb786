#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/WaylandWindow.h"
#include "platform/qt/WindowFrame.h"

namespace {

QRect Rect(const TRect& R)
{
    return {R.Left, R.Top, R.Width, R.Height};
}

QLabel* IconLabel(QStyle::StandardPixmap Icon, const TRect& Area, QWidget* Parent)
{
    auto* Label = new QLabel(Parent);
    Label->setPixmap(Parent->style()->standardIcon(Icon).pixmap(Area.Width, Area.Height));
    Label->setGeometry(Rect(Area));
    return Label;
}

// The text as wide as its widest line (a pixel more, as a label wraps a line that only just
// fits), but never wider than the box's limit: longer lines wrap.
QLabel* TextLabel(const TMessageBox& Box, QWidget* Parent)
{
    QStringList Lines;
    for (const std::string& Line : Box.Lines)
        Lines.append(QString::fromStdString(Line));
    auto* Label = new QLabel(Parent);
    Label->setObjectName("Message");
    Label->setTextFormat(Qt::PlainText);
    Label->setText(Lines.join(u'\n'));
    Label->setWordWrap(true);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    int Widest = 0;
    for (const QString& Line : Lines)
        Widest = std::max(Widest, Label->fontMetrics().horizontalAdvance(Line) + 1);
    const int Width = std::min(Widest, Box.TextWidthLimit);
    Label->resize(Width, Label->heightForWidth(Width));
    return Label;
}

} // namespace

void Backend::RunMessageBox(const TMessageBox& Box)
{
    const QStyle::StandardPixmap Icon =
        Box.Icon == biError ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
    // Owned by its form, so that the desktop keeps the box above it and out of the task list; it
    // is still placed at the centre of the screen.
    QDialog Dialog(WidgetOf(Box.Owner),
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint);
    Dialog.setWindowTitle(QString::fromStdString(Box.Title));
    Dialog.setWindowModality(Qt::ApplicationModal);
    Dialog.setProperty("MessageIcon", static_cast<int>(Icon));

    QLabel* Text = TextLabel(Box, &Dialog);
    const TBoxLayout Layout = Box.Layout(Text->width(), Text->height());
    Text->setGeometry(Rect(Layout.Text));
    IconLabel(Icon, Layout.Icon, &Dialog);
    auto* Ok = new QPushButton(QString::fromStdString(Box.Button), &Dialog);
    Ok->setGeometry(Rect(Layout.Button));
    Ok->setDefault(true);
    QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
    Dialog.setFixedSize(Layout.Width, Layout.Height);

    HoldSizeOnWayland(Dialog);
    OfferIcons(Dialog);
    MoveFrameToCentre(Dialog, QGuiApplication::primaryScreen()->geometry());
    // Escape and the title bar's close button reject, which dismisses the box just as OK does.
    Dialog.exec();
}
