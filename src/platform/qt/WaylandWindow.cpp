#include "platform/qt/WaylandWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

class TSizeHold : public QObject {
public:
    explicit TSizeHold(QWidget& Window)
        : QObject(&Window)
        , FWindow(Window)
        , FSize(Window.size())
    {
        FWindow.setFixedSize(FSize);
        FWindow.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* Event) override
    {
        // By the first paint the toolkit knows whether it draws the frame, the window has the
        // size its layout gives it, and nothing has been shown yet.
        if (Event->type() == QEvent::Paint && !FFrameKnown) {
            FFrameKnown = true;
            FSize = FWindow.size();
            const QWindow* Handle = FWindow.windowHandle();
            FTakesMaximised = Handle && !Handle->frameMargins().isNull();
            // Not before this paint's buffer is on the surface: the toolkit commits new size
            // hints at once, and a commit without a buffer would leave the window geometry it
            // has just set uncovered, which a compositor may end the client for (mutter).
            if (FTakesMaximised)
                QMetaObject::invokeMethod(
                    this, [this] { FWindow.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); },
                    Qt::QueuedConnection);
        } else if (Event->type() == QEvent::Resize && FTakesMaximised && FWindow.size() != FSize &&
            !(FWindow.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            // At once, not later: the toolkit then commits the window at this size, and the size
            // it was offered never reaches the screen.
            FWindow.resize(FSize);
        }
        return false;
    }

private:
    QWidget& FWindow;
    QSize FSize;
    bool FFrameKnown = false;
    bool FTakesMaximised = false;
};

} // namespace

bool IsWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void HoldSizeOnWayland(QWidget& Window)
{
    if (IsWayland())
        new TSizeHold(Window);
}
