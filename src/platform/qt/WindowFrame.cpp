#include "platform/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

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
enum : uint32_t {
    FuncResize = 2,
    FuncMove = 4,
    FuncMinimize = 8,
    FuncMaximize = 16,
    FuncClose = 32
};
enum : uint32_t {
    DecorBorder = 2,
    DecorTitle = 8,
    DecorMenu = 16,
    DecorMinimize = 32,
    DecorMaximize = 64
};

} // namespace

void ShowSingleBorder(QWidget& Window)
{
    auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !X11)
        return;
    xcb_connection_t* Connection = X11->connection();
    static constexpr char Name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* Atom = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, 0, sizeof Name - 1, Name), nullptr);
    if (!Atom)
        return;
    const TMotifHints Hints {HintFunctions | HintDecorations,
        FuncResize | FuncMove | FuncMinimize | FuncMaximize | FuncClose,
        DecorBorder | DecorTitle | DecorMenu | DecorMinimize | DecorMaximize, 0, 0};
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE,
        static_cast<xcb_window_t>(Window.winId()), Atom->atom, Atom->atom, 32, 5, &Hints);
    std::free(Atom);
}
