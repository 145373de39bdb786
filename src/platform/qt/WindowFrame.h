#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <vector>

class QIcon;
class QRect;
class QSize;
class QWidget;
struct TFrameHints;

// What the window manager draws around a window and what it lets the user do with it. On X11
// only; elsewhere every function does nothing and reports nothing.

// Asks for a single border without resize handles, and takes resizing away from the user while
// moving stays, and minimising, maximising and closing as the frame's hints offer them. Call
// before the window is shown.
void ShowSingleBorder(QWidget& Window, const TFrameHints& Frame);

// Places a window whose native window is not made yet as if it had no frame, centred on Area, so
// that it is made there. Moved once it exists, it would be configured a second time, and the
// toolkit would ask the server for its frame again; without a window manager it stays there.
void PlaceCentred(QWidget& Window, const QRect& Area);

// Moves a window that is not shown yet so that its outer frame, as the window manager will draw
// it, is centred on Area.
void MoveFrameToCentre(QWidget& Window, const QRect& Area);

// Offers the window manager every drawn size of the program's icon (MAINICON), pixel for pixel
// as drawn at every scale factor, so that neither it nor task switchers and docks need scale.
// Call before the window is shown.
void OfferIcons(QWidget& Window);

// The program's icon for the toolkit (on every platform), at the size drawn for the design only.
// The toolkit offers the window manager the icon itself as it makes a window, converting every
// size twice over, and OfferIcons replaces that offer with every size before the window is shown.
QIcon MainIcon();

struct TOfferedActions {
    bool Known = false;
    bool Resize = false;
    bool Maximize = false;
};

// What the window manager offers the user for the window (_NET_WM_ALLOWED_ACTIONS).
TOfferedActions OfferedActions(const QWidget& Window);

// Whether the window manager holds the window at a size of its own: maximised in either direction
// or full screen.
bool WindowManagerHoldsSize(const QWidget& Window);

// Whether a mouse button is down, as it is while the window manager drags a frame.
bool PointerButtonDown(const QWidget& Window);

// Asks for another client size and nothing else: the toolkit takes the new size from the window
// manager's answer, so what it paints always matches what the window manager gave.
void RequestClientSize(QWidget& Window, const QSize& Size);

// Sets the largest client size the window manager may give the window, and sends it at once: the
// toolkit leaves a change of the size hints in its output buffer until it sends something else,
// which for an idle window can be seconds later.
void SetMaximumClientSize(QWidget& Window, const QSize& Size);

// Calls OnRequest for as long as it lives whenever another program (a pager, a tool, a desktop's
// key binding) asks the window manager to maximise the window.
class TMaximiseRequestWatch : public QAbstractNativeEventFilter {
public:
    TMaximiseRequestWatch(const QWidget& Window, std::function<void()> OnRequest);
    ~TMaximiseRequestWatch() override;
    TMaximiseRequestWatch(const TMaximiseRequestWatch&) = delete;
    TMaximiseRequestWatch& operator=(const TMaximiseRequestWatch&) = delete;

    // Stops watching and asks again for what was asked, from the start: a window manager that
    // maximised the window as far as its limits let it records it as maximised already.
    void Repeat();

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    void Stop();

    const QWidget& FWindow;
    std::function<void()> FOnRequest;
    uint32_t FRootEvents = 0;
    bool FWatching = false;
    std::vector<uint32_t> FRequested;
};

// Calls OnChange whenever the window manager changes the window's state or what it offers for it.
class TWindowManagerWatch : public QAbstractNativeEventFilter {
public:
    TWindowManagerWatch(const QWidget& Window, std::function<void()> OnChange);
    ~TWindowManagerWatch() override;
    TWindowManagerWatch(const TWindowManagerWatch&) = delete;
    TWindowManagerWatch& operator=(const TWindowManagerWatch&) = delete;

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    const QWidget& FWindow;
    std::function<void()> FOnChange;
};
