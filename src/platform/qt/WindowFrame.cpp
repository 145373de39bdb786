#include "platform/qt/WindowFrame.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QResource>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

#include "platform/Forms.h"
#include "platform/Frames.h"

namespace {

// The Motif window manager hints, which X11 window managers read for allowed actions.
struct TMotifHints {
    uint32_t Flags;
    uint32_t Functions;
    uint32_t Decorations;
    int32_t InputMode;
    uint32_t Status;
};

enum : uint32_t { HintFunctions = 1, HintDecorations = 2 };
enum : uint32_t { FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
enum : uint32_t {
    DecorBorder = 2,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimize = 32,
    DecorMaximize = 64
};

// How long a window manager may take to answer a frame extents request: one that does not
// answer costs this once per window shown.
constexpr int FrameExtentsWaitMs = 200;

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return X11 ? X11->connection() : nullptr;
}

xcb_intern_atom_cookie_t InternAtom(xcb_connection_t* C, const char* Name)
{
    return xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name);
}

xcb_atom_t AtomOf(xcb_connection_t* C, xcb_intern_atom_cookie_t Cookie)
{
    const TReply<xcb_intern_atom_reply_t> Reply(
        xcb_intern_atom_reply(C, Cookie, nullptr), &std::free);
    return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The atoms this file uses are asked for together the first time one is needed: one round trip
// to the server as the window is shown rather than one for each.
constexpr const char* UsedAtoms[] = {"_MOTIF_WM_HINTS", "_NET_WM_ICON", "_NET_SUPPORTING_WM_CHECK",
    "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_WM_ALLOWED_ACTIONS",
    "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
    "_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_FULLSCREEN"};

xcb_atom_t Atom(xcb_connection_t* C, const char* Name)
{
    static std::map<std::string, xcb_atom_t> Known;
    if (Known.empty()) {
        std::vector<xcb_intern_atom_cookie_t> Cookies;
        for (const char* Used : UsedAtoms)
            Cookies.push_back(InternAtom(C, Used));
        for (size_t I = 0; I < Cookies.size(); ++I)
            Known.emplace(UsedAtoms[I], AtomOf(C, Cookies[I]));
    }
    if (const auto Found = Known.find(Name); Found != Known.end())
        return Found->second;
    return Known.emplace(Name, AtomOf(C, InternAtom(C, Name))).first->second;
}

enum : uint32_t { StateRemove = 0, StateAdd = 1 };

// The window's native window, created if need be. Not by winId(), which would make every child
// control a native window of its own too.
xcb_window_t Id(const QWidget& Window)
{
    if (!Window.testAttribute(Qt::WA_WState_Created)) {
        struct TCreate : QWidget {
            static void Create(QWidget& W) { (W.*&TCreate::create)(0, true, true); }
        };
        TCreate::Create(const_cast<QWidget&>(Window));
    }
    return static_cast<xcb_window_t>(Window.internalWinId());
}

std::vector<uint32_t> Property(
    xcb_connection_t* C, xcb_window_t Window, const char* Name, xcb_atom_t Type)
{
    const TReply<xcb_get_property_reply_t> Reply(
        xcb_get_property_reply(
            C, xcb_get_property(C, 0, Window, Atom(C, Name), Type, 0, 1024), nullptr),
        &std::free);
    if (!Reply || Reply->format != 32)
        return {};
    const auto* Values = static_cast<const uint32_t*>(xcb_get_property_value(Reply.get()));
    return std::vector<uint32_t>(Values, Values + xcb_get_property_value_length(Reply.get()) / 4);
}

xcb_window_t Root(xcb_connection_t* C, xcb_window_t Window)
{
    // A display of one screen, as nearly every one is, has a single root: no need to ask.
    const xcb_setup_t* Setup = xcb_get_setup(C);
    if (xcb_setup_roots_length(Setup) == 1)
        return xcb_setup_roots_iterator(Setup).data->root;
    const TReply<xcb_get_geometry_reply_t> Reply(
        xcb_get_geometry_reply(C, xcb_get_geometry(C, Window), nullptr), &std::free);
    return Reply ? Reply->root : xcb_window_t(XCB_WINDOW_NONE);
}

bool Contains(const std::vector<uint32_t>& Atoms, xcb_atom_t Sought)
{
    return std::find(Atoms.begin(), Atoms.end(), Sought) != Atoms.end();
}

// The frame the window manager will draw, asked for before the window is mapped. Without a
// window manager there is no frame and nobody to answer.
std::optional<QMargins> Margins(const std::vector<uint32_t>& Extents)
{
    if (Extents.size() != 4)
        return std::nullopt;
    return QMargins(int(Extents[0]), int(Extents[2]), int(Extents[1]), int(Extents[3]));
}

std::optional<QMargins> FrameExtents(xcb_connection_t* C, xcb_window_t Window)
{
    const xcb_window_t RootWindow = Root(C, Window);
    if (Property(C, RootWindow, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty())
        return QMargins();
    xcb_client_message_event_t Request {};
    Request.response_type = XCB_CLIENT_MESSAGE;
    Request.format = 32;
    Request.window = Window;
    Request.type = Atom(C, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(C, 0, RootWindow,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&Request));
    xcb_flush(C);
    const QDeadlineTimer Deadline(FrameExtentsWaitMs);
    do {
        if (const auto Frame =
                Margins(Property(C, Window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL)))
            return Frame;
        QThread::msleep(2);
    } while (!Deadline.hasExpired());
    return std::nullopt;
}

QPoint CentredClient(const QSize& Client, const QMargins& Frame, const QRect& Area)
{
    const TRect Outer =
        CentredFrame({Area.x(), Area.y(), Area.width(), Area.height()}, Client.width(),
            Client.height(), {Frame.left(), Frame.top(), Frame.right(), Frame.bottom()});
    return {Outer.Left + Frame.left(), Outer.Top + Frame.top()};
}

// For a window manager that does not answer the request: the window is centred once its frame
// is known, right after it is mapped.
class TLateCentring : public QObject, public QAbstractNativeEventFilter {
public:
    TLateCentring(QWidget& Window, const QRect& Area)
        : QObject(&Window)
        , FWindow(Window)
        , FArea(Area)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TLateCentring() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) override
    {
        if (EventType != "xcb_generic_event_t")
            return false;
        const auto* Notify = static_cast<const xcb_property_notify_event_t*>(Message);
        xcb_connection_t* C = Connection();
        if ((Notify->response_type & 0x7f) != XCB_PROPERTY_NOTIFY ||
            Notify->window != Id(FWindow) || Notify->atom != Atom(C, "_NET_FRAME_EXTENTS"))
            return false;
        const auto Frame =
            Margins(Property(C, Notify->window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL));
        if (!Frame)
            return false;
        const QPoint Client = CentredClient(FWindow.size(), *Frame, FArea);
        const uint32_t Values[] = {uint32_t(Client.x()), uint32_t(Client.y())};
        xcb_configure_window(C, Notify->window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, Values);
        xcb_flush(C);
        deleteLater();
        return false;
    }

private:
    QWidget& FWindow;
    QRect FArea;
};

// The program's icon at every size drawn, as the window manager takes it (_NET_WM_ICON: for each
// size its width, its height and its pixels as 32-bit ARGB, not premultiplied, in the machine's
// byte order), made at build time so that no picture is decoded at start. Stored uncompressed, it
// stays where the program was loaded for as long as it runs, and is used there.
const QByteArray& MainIconPixels()
{
    static const QByteArray Pixels = [] {
        const QResource Resource(QStringLiteral(":/icons/MAINICON.argb"));
        if (Resource.compressionAlgorithm() != QResource::NoCompression)
            return Resource.uncompressedData();
        return QByteArray::fromRawData(
            reinterpret_cast<const char*>(Resource.data()), qsizetype(Resource.size()));
    }();
    return Pixels;
}

} // namespace

void ShowSingleBorder(QWidget& Window, const TFrameHints& Frame)
{
    xcb_connection_t* C = Connection();
    if (!C)
        return;
    // Window managers that honour the missing resize function keep maximising; those that do
    // not are given a fixed size by the form once they show what they offer.
    TMotifHints Hints {HintFunctions | HintDecorations, FuncMove, DecorBorder | DecorTitle, 0, 0};
    if (Frame.SystemMenu) {
        Hints.Functions |= FuncClose;
        Hints.Decorations |= DecorMenu;
    }
    if (Frame.Minimize) {
        Hints.Functions |= FuncMinimize;
        Hints.Decorations |= DecorMinimize;
    }
    if (Frame.Maximize) {
        Hints.Functions |= FuncMaximize;
        Hints.Decorations |= DecorMaximize;
    }
    const xcb_atom_t Motif = Atom(C, "_MOTIF_WM_HINTS");
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Id(Window), Motif, Motif, 32, 5, &Hints);
}

void PlaceCentred(QWidget& Window, const QRect& Area)
{
    // A geometry, unlike a position, is the client area's.
    if (Connection() && !Window.testAttribute(Qt::WA_WState_Created))
        Window.setGeometry(QRect(CentredClient(Window.size(), QMargins(), Area), Window.size()));
}

void MoveFrameToCentre(QWidget& Window, const QRect& Area)
{
    xcb_connection_t* C = Connection();
    if (!C) {
        Window.move(CentredClient(Window.size(), QMargins(), Area));
        return;
    }
    const std::optional<QMargins> Frame = FrameExtents(C, Id(Window));
    if (!Frame)
        new TLateCentring(Window, Area);
    // The window exists already, so the toolkit places its client area, not its frame.
    Window.move(CentredClient(Window.size(), Frame.value_or(QMargins()), Area));
}

void OfferIcons(QWidget& Window)
{
    xcb_connection_t* C = Connection();
    const QByteArray& Icons = MainIconPixels();
    if (!C || Icons.isEmpty())
        return;
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Id(Window), Atom(C, "_NET_WM_ICON"),
        XCB_ATOM_CARDINAL, 32, uint32_t(Icons.size() / 4), Icons.constData());
}

QIcon MainIcon()
{
    const QByteArray& Icons = MainIconPixels();
    constexpr qsizetype HeaderBytes = 2 * qsizetype(sizeof(uint32_t));
    if (Icons.size() < HeaderBytes)
        return {};
    uint32_t Size[2];
    std::memcpy(Size, Icons.constData(), HeaderBytes);
    const auto* Pixels = reinterpret_cast<const uchar*>(Icons.constData() + HeaderBytes);
    const auto [Width, Height] = Size;
    if (Width == 0 || Height == 0 || Width > 1024 || Height > 1024 ||
        Icons.size() - HeaderBytes < qsizetype(Width) * Height * 4)
        return {};
    // Kept in the format the window manager takes, the pixmap needs no conversion when the
    // toolkit offers it.
    QImage Image;
    if (reinterpret_cast<quintptr>(Pixels) % alignof(uint32_t) == 0) {
        Image = QImage(Pixels, int(Width), int(Height), QImage::Format_ARGB32);
    } else {
        Image = QImage(int(Width), int(Height), QImage::Format_ARGB32);
        std::memcpy(Image.bits(), Pixels, size_t(Image.sizeInBytes()));
    }
    return QIcon(QPixmap::fromImage(std::move(Image), Qt::NoFormatConversion));
}

TOfferedActions OfferedActions(const QWidget& Window)
{
    xcb_connection_t* C = Connection();
    if (!C || !Window.testAttribute(Qt::WA_WState_Created))
        return {};
    const std::vector<uint32_t> Actions =
        Property(C, Id(Window), "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    if (Actions.empty())
        return {};
    return {true, Contains(Actions, Atom(C, "_NET_WM_ACTION_RESIZE")),
        Contains(Actions, Atom(C, "_NET_WM_ACTION_MAXIMIZE_HORZ")) ||
            Contains(Actions, Atom(C, "_NET_WM_ACTION_MAXIMIZE_VERT"))};
}

bool WindowManagerHoldsSize(const QWidget& Window)
{
    if (Window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return true;
    xcb_connection_t* C = Connection();
    if (!C || !Window.testAttribute(Qt::WA_WState_Created))
        return false;
    const std::vector<uint32_t> State = Property(C, Id(Window), "_NET_WM_STATE", XCB_ATOM_ATOM);
    const auto Held = {
        "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"};
    return std::ranges::any_of(
        Held, [&](const char* Name) { return Contains(State, Atom(C, Name)); });
}

bool PointerButtonDown(const QWidget& Window)
{
    xcb_connection_t* C = Connection();
    if (!C)
        return false;
    const TReply<xcb_query_pointer_reply_t> Reply(
        xcb_query_pointer_reply(C, xcb_query_pointer(C, Id(Window)), nullptr), &std::free);
    constexpr uint16_t Buttons = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
        XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 | XCB_KEY_BUT_MASK_BUTTON_5;
    return Reply && (Reply->mask & Buttons);
}

void RequestClientSize(QWidget& Window, const QSize& Size)
{
    xcb_connection_t* C = Connection();
    if (!C) {
        Window.resize(Size);
        return;
    }
    const uint32_t Values[] = {uint32_t(Size.width()), uint32_t(Size.height())};
    xcb_configure_window(C, Id(Window), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, Values);
    xcb_flush(C);
}

void SetMaximumClientSize(QWidget& Window, const QSize& Size)
{
    Window.setMaximumSize(Size);
    if (xcb_connection_t* C = Connection())
        xcb_flush(C);
}

TMaximiseRequestWatch::TMaximiseRequestWatch(const QWidget& Window, std::function<void()> OnRequest)
    : FWindow(Window)
    , FOnRequest(std::move(OnRequest))
{
    xcb_connection_t* C = Connection();
    if (!C)
        return;
    // A client sees messages sent to the root window once it listens there for changes to the
    // root's children, as the window manager does; the events the toolkit listens for stay.
    const xcb_window_t RootWindow = Root(C, Id(Window));
    const TReply<xcb_get_window_attributes_reply_t> Attributes(
        xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, RootWindow), nullptr),
        &std::free);
    if (!Attributes)
        return;
    FRootEvents = Attributes->your_event_mask;
    const uint32_t Events = FRootEvents | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(C, RootWindow, XCB_CW_EVENT_MASK, &Events);
    xcb_flush(C);
    FWatching = true;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TMaximiseRequestWatch::~TMaximiseRequestWatch()
{
    Stop();
}

void TMaximiseRequestWatch::Stop()
{
    if (!FWatching)
        return;
    FWatching = false;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t* C = Connection()) {
        xcb_change_window_attributes(C, Root(C, Id(FWindow)), XCB_CW_EVENT_MASK, &FRootEvents);
        xcb_flush(C);
    }
}

bool TMaximiseRequestWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*)
{
    if (EventType != "xcb_generic_event_t")
        return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    if ((Event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* Request = reinterpret_cast<const xcb_client_message_event_t*>(Event);
    xcb_connection_t* C = Connection();
    if (Request->window != Id(FWindow) || Request->type != Atom(C, "_NET_WM_STATE") ||
        Request->data.data32[0] == StateRemove)
        return false;
    bool Maximise = false;
    for (const uint32_t Property : {Request->data.data32[1], Request->data.data32[2]}) {
        if ((Property == Atom(C, "_NET_WM_STATE_MAXIMIZED_VERT") ||
                Property == Atom(C, "_NET_WM_STATE_MAXIMIZED_HORZ")) &&
            std::find(FRequested.begin(), FRequested.end(), Property) == FRequested.end()) {
            FRequested.push_back(Property);
            Maximise = true;
        }
    }
    if (Maximise)
        FOnRequest();
    return false;
}

void TMaximiseRequestWatch::Repeat()
{
    Stop();
    xcb_connection_t* C = Connection();
    if (!C || FRequested.empty())
        return;
    const xcb_window_t Window = Id(FWindow);
    const xcb_window_t RootWindow = Root(C, Window);
    // Both directions in one request each, as they were asked: a window manager may take two
    // requests for one direction each as two maximises, the second undoing the first.
    for (const uint32_t Action : {StateRemove, StateAdd}) {
        xcb_client_message_event_t Request {};
        Request.response_type = XCB_CLIENT_MESSAGE;
        Request.format = 32;
        Request.window = Window;
        Request.type = Atom(C, "_NET_WM_STATE");
        Request.data.data32[0] = Action;
        std::copy(FRequested.begin(), FRequested.end(), &Request.data.data32[1]);
        // Asked by an application, not by a pager.
        Request.data.data32[3] = 1;
        xcb_send_event(C, 0, RootWindow,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&Request));
    }
    xcb_flush(C);
}

TWindowManagerWatch::TWindowManagerWatch(const QWidget& Window, std::function<void()> OnChange)
    : FWindow(Window)
    , FOnChange(std::move(OnChange))
{
    if (Connection())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TWindowManagerWatch::~TWindowManagerWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TWindowManagerWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*)
{
    if (EventType != "xcb_generic_event_t" || !FWindow.testAttribute(Qt::WA_WState_Created))
        return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    if ((Event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* Notify = reinterpret_cast<const xcb_property_notify_event_t*>(Event);
    xcb_connection_t* C = Connection();
    if (Notify->window == Id(FWindow) &&
        (Notify->atom == Atom(C, "_NET_WM_ALLOWED_ACTIONS") ||
            Notify->atom == Atom(C, "_NET_WM_STATE")))
        FOnChange();
    return false;
}
