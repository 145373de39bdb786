#include "platform/qt/FormWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/qt/WaylandWindow.h"
#include "platform/qt/WindowFrame.h"

namespace {

// How long a window manager may take to show what it offers for a window given a fixed size.
constexpr int FixedSizeSettleMs = 500;

QRect ScreenArea(const QWidget& Window)
{
    return (Window.screen() ? Window.screen() : QGuiApplication::primaryScreen())->geometry();
}

} // namespace

TFormWindow::TFormWindow(TForm& Form)
    : TPeerWidget(Form)
{
    // clBtnFace behind the whole client area.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    FKeepSizeTimer = new QTimer(this);
    FKeepSizeTimer->setSingleShot(true);
    connect(FKeepSizeTimer, &QTimer::timeout, this, &TFormWindow::KeepDesignSize);
    ShowAll();
    if (Form.BorderStyle() == bsSingle) {
        setMinimumSize(FDesignSize);
        HoldSizeOnWayland(*this);
    }
}

TFormWindow::~TFormWindow() = default;

TForm& TFormWindow::Form() const
{
    return static_cast<TForm&>(Control());
}

void TFormWindow::SetBounds()
{
    const TRect Bounds = Form().BoundsRect();
    FDesignSize = QSize(Bounds.Width, Bounds.Height);
    resize(FDesignSize);
    ShowFont();
}

void TFormWindow::ShowChange(TChange What)
{
    if (What == TChange::Caption)
        setWindowTitle(QString::fromStdString(Form().Caption()));
}

void TFormWindow::Show()
{
    show();
}

// The form has agreed to close: the window goes without asking it again.
void TFormWindow::Close()
{
    FClosing = true;
    close();
    FClosing = false;
}

// Tab, however the toolkit came to it, moves the focus as the form's keys do.
bool TFormWindow::focusNextPrevChild(bool Next)
{
    TKeyStroke Tab;
    Tab.Code = TKeyCode::Tab;
    Tab.Shift = !Next;
    return Form().KeyDown(Tab);
}

bool TFormWindow::event(QEvent* Event)
{
    const bool Result = QWidget::event(Event);
    if (Event->type() == QEvent::WindowActivate)
        Form().Activated();
    return Result;
}

// Placed and given its border before the window is mapped, so that it opens where and as it
// belongs: a change to a window that is shown costs a second configure and may be seen.
void TFormWindow::setVisible(bool Visible)
{
    if (Visible && !FPositioned) {
        const bool Centred = Form().Position() == poScreenCenter;
        if (Centred)
            PlaceCentred(*this, ScreenArea(*this));
        OfferIcons(*this);
        if (Form().BorderStyle() == bsSingle)
            PrepareSingleBorder();
        if (Centred)
            MoveToScreenCentre();
    }
    FPositioned = FPositioned || Visible;
    QWidget::setVisible(Visible);
}

void TFormWindow::PrepareSingleBorder()
{
    ShowSingleBorder(*this, Form().FrameHints());
    FWindowManagerWatch = std::make_unique<TWindowManagerWatch>(
        *this, [this] { QTimer::singleShot(0, this, &TFormWindow::AdaptSizeHints); });
}

// Some window managers let the user resize whatever the border asks for; a fixed size takes that
// away, and with it their maximise, which they offer only to windows that can grow. A window
// manager that still offers to maximise the fixed window, even some time after it was fixed,
// cannot make it fill the screen, so there the window stays resizable and the form undoes every
// other size instead.
void TFormWindow::AdaptSizeHints()
{
    const TOfferedActions Offered = OfferedActions(*this);
    if (!Offered.Known)
        return;
    if (!FSizeFixed && !FSizeFixTried && Offered.Resize) {
        FSizeFixed = FSizeFixTried = true;
        SetMaximumClientSize(*this, FDesignSize);
        FMaximiseRequests = std::make_unique<TMaximiseRequestWatch>(
            *this, [this] { QTimer::singleShot(0, this, &TFormWindow::MaximiseWhileFixed); });
        QTimer::singleShot(FixedSizeSettleMs, this, [this] {
            FSizeFixSettled = true;
            FMaximiseRequests.reset();
            AdaptSizeHints();
        });
    } else if (FSizeFixed && Offered.Maximize && (FSizeFixSettled || !Offered.Resize)) {
        FreeSize();
    }
}

// Asked to maximise while it still offers to, before it has shown what it makes of the fixed
// size, the window manager could only keep the size: the size is freed, and the maximise asked
// again.
void TFormWindow::MaximiseWhileFixed()
{
    if (!FSizeFixed || !FMaximiseRequests || !OfferedActions(*this).Maximize)
        return;
    FreeSize();
    FMaximiseRequests->Repeat();
    FMaximiseRequests.reset();
}

void TFormWindow::FreeSize()
{
    FSizeFixed = false;
    SetMaximumClientSize(*this, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// A single border cannot be dragged to another size: any size but one the window manager holds
// (maximised, full screen) is undone once the user lets go of the frame.
void TFormWindow::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    if (Form().BorderStyle() == bsSingle && isVisible() && size() != FDesignSize) {
        FSizeRequests = 0;
        FKeepSizeTimer->start(50);
    }
}

void TFormWindow::KeepDesignSize()
{
    if (size() == FDesignSize || WindowManagerHoldsSize(*this))
        return;
    // While the window manager drags the frame it takes no size from the window.
    if (PointerButtonDown(*this)) {
        FKeepSizeTimer->start(100);
        return;
    }
    // A tiling window manager answers every request with its own size, and keeps it.
    if (++FSizeRequests > 3)
        return;
    RequestClientSize(*this, FDesignSize);
    FKeepSizeTimer->start(250);
}

void TFormWindow::MoveToScreenCentre()
{
    MoveFrameToCentre(*this, ScreenArea(*this));
}

void TFormWindow::closeEvent(QCloseEvent* Event)
{
    // A close from the window manager or compositor is the form's to allow; it refuses while a
    // box is shown. (X11 window managers are refused by the toolkit already.)
    if (!FClosing && !Form().CloseRequested()) {
        Event->ignore();
        return;
    }
    QWidget::closeEvent(Event);
}

std::unique_ptr<TFormPeer> Backend::MakePeer(TForm& Form)
{
    return std::make_unique<TFormWindow>(Form);
}
