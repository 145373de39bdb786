#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/qt/KeyStroke.h"
#include "platform/qt/PeerWidget.h"
#include "platform/qt/WaylandWindow.h"
#include "platform/qt/WindowFrame.h"

namespace {

constexpr int IconSize = 32;

// Wide enough for the longest line, but never wider than the limit: longer lines wrap.
int TextWidth(const QLabel& Label, const QStringList& Lines, const QRect& Screen)
{
    int Widest = 0;
    for (const QString& Line : Lines)
        Widest = std::max(Widest, Label.fontMetrics().horizontalAdvance(Line));
    return std::min(Widest + 1, MessageTextWidthLimit(Screen.width()));
}

QLabel* IconLabel(QStyle::StandardPixmap Icon, QWidget* Parent)
{
    auto* Label = new QLabel(Parent);
    Label->setPixmap(Parent->style()->standardIcon(Icon).pixmap(IconSize, IconSize));
    Label->setFixedSize(IconSize, IconSize);
    return Label;
}

QLabel* TextLabel(const QStringList& Lines, const QRect& Screen, QWidget* Parent)
{
    auto* Label = new QLabel(Parent);
    Label->setObjectName("Message");
    Label->setTextFormat(Qt::PlainText);
    Label->setText(Lines.join(u'\n'));
    Label->setWordWrap(true);
    Label->setFixedWidth(TextWidth(*Label, Lines, Screen));
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return Label;
}

class TBoxButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        if (IsChordedSpace(*Event))
            Event->ignore();
        else
            QPushButton::keyPressEvent(Event);
    }
};

} // namespace

void Backend::RunMessageBox(const TMessageBox& Box)
{
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    const QStyle::StandardPixmap Icon =
        Box.Icon == biError ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
    QStringList Lines;
    for (const std::string& Line : Box.Lines)
        Lines.append(QString::fromStdString(Line));
    // Owned by the active window, so that the desktop keeps the box above it and out of the task
    // list; it is still placed at the centre of the screen. Between a window manager's activations
    // there may be no active window for a moment: the box's owner stands in.
    QWidget* Owner = QApplication::activeWindow();
    if (!Owner)
        Owner = WidgetOf(Box.Owner);
    QDialog Dialog(Owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint);
    Dialog.setWindowTitle(QString::fromStdString(Box.Title));
    Dialog.setWindowModality(Qt::ApplicationModal);
    Dialog.setProperty("MessageIcon", static_cast<int>(Icon));

    auto* Layout = new QGridLayout(&Dialog);
    Layout->setSizeConstraint(QLayout::SetFixedSize);
    Layout->setContentsMargins(16, 16, 16, 12);
    Layout->setHorizontalSpacing(16);
    Layout->setVerticalSpacing(16);
    Layout->addWidget(IconLabel(Icon, &Dialog), 0, 0, Qt::AlignTop);
    Layout->addWidget(TextLabel(Lines, Screen, &Dialog), 0, 1, Qt::AlignVCenter);

    auto* Ok = new TBoxButton(QStringLiteral("OK"), &Dialog);
    Ok->setMinimumWidth(75);
    Ok->setDefault(true);
    QObject::connect(Ok, &QPushButton::clicked, &Dialog, &QDialog::accept);
    Layout->addWidget(Ok, 1, 0, 1, 2, Qt::AlignHCenter);

    Dialog.adjustSize();
    HoldSizeOnWayland(Dialog);
    OfferIcons(Dialog);
    MoveFrameToCentre(Dialog, Screen);
    // Escape and the title bar's close button reject, which dismisses the box just as OK does.
    Dialog.exec();
}
