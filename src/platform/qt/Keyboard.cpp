#include "platform/Keyboard.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QInputMethod>
#include <algorithm>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

#include "platform/StdCtrls.h"

namespace {

constexpr xcb_keysym_t ReturnSym = 0xff0d;
constexpr xcb_keysym_t KeypadEnterSym = 0xff8d;
constexpr xcb_keysym_t ComposeSym = 0xff20;

bool IsDeadKey(xcb_keysym_t Sym)
{
    return Sym >= 0xfe50 && Sym <= 0xfe93;
}

// Shift, Control, Alt, AltGr and their kind: they only change the key that follows.
bool IsModifier(xcb_keysym_t Sym)
{
    return (Sym >= 0xffe1 && Sym <= 0xffee) || (Sym >= 0xfe01 && Sym <= 0xfe13) || Sym == 0xff7e;
}

// Watches the key presses as they come from the X server, before the input method has them.
// A composition of dead keys or Compose leaves no trace the window could see, so it is followed
// here by the keys' symbols. An Alt or Ctrl chord, or Enter, while it is pending ends it: the key
// then goes on as if no dead key had been typed. An input method's visible unfinished text (the
// syllables of Chinese, Japanese or Korean, say) is committed by a chord rather than dropped, and
// an Enter is left to the input method, which confirms the text with it.
class TCompositionGuard : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override
    {
        if (Type != "xcb_generic_event_t")
            return false;
        const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
        switch (Event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
            KeyPress(*reinterpret_cast<const xcb_key_press_event_t*>(Event));
            break;
        case XCB_MAPPING_NOTIFY:
            FSymbols.clear();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void KeyPress(const xcb_key_press_event_t& Event)
    {
        const xcb_keysym_t Sym = Symbol(Event.detail, Event.state);
        if (IsModifier(Sym))
            return;
        const bool Chord = Event.state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        const bool Enter = Sym == ReturnSym || Sym == KeypadEnterSym;
        if ((Chord || Enter) && FPending > 0) {
            FPending = 0;
            QGuiApplication::inputMethod()->reset();
            return;
        }
        if (IsDeadKey(Sym))
            FPending = 1;
        else if (Sym == ComposeSym)
            FPending = 2;
        else
            FPending = std::max(FPending - 1, 0);
        auto* Edit = qobject_cast<TEdit*>(QApplication::focusWidget());
        if (Chord && Edit && Edit->Composing())
            QGuiApplication::inputMethod()->commit();
    }

    // The key's symbol from the core keyboard map: group and level from the state, the first
    // column where the map has nothing there.
    xcb_keysym_t Symbol(xcb_keycode_t Code, uint16_t State)
    {
        if (FSymbols.empty())
            LoadSymbols();
        if (FPerCode == 0 || Code < FFirstCode)
            return 0;
        const size_t Row = size_t(Code - FFirstCode) * FPerCode;
        const int Group = (State >> 13) & 1;
        int Column =
            (State & XCB_MOD_MASK_5 ? 4 : Group * 2) + (State & XCB_MOD_MASK_SHIFT ? 1 : 0);
        if (Column >= FPerCode || Row + Column >= FSymbols.size() || !FSymbols[Row + Column])
            Column = 0;
        return Row + Column < FSymbols.size() ? FSymbols[Row + Column] : 0;
    }

    void LoadSymbols()
    {
        auto* X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* Connection = X11 ? X11->connection() : nullptr;
        if (!Connection)
            return;
        const xcb_setup_t* Setup = xcb_get_setup(Connection);
        FFirstCode = Setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t* Reply = xcb_get_keyboard_mapping_reply(Connection,
            xcb_get_keyboard_mapping(
                Connection, FFirstCode, Setup->max_keycode - Setup->min_keycode + 1),
            nullptr);
        if (!Reply)
            return;
        const xcb_keysym_t* Symbols = xcb_get_keyboard_mapping_keysyms(Reply);
        FSymbols.assign(Symbols, Symbols + xcb_get_keyboard_mapping_keysyms_length(Reply));
        FPerCode = Reply->keysyms_per_keycode;
        std::free(Reply);
    }

    std::vector<xcb_keysym_t> FSymbols;
    int FPerCode = 0;
    xcb_keycode_t FFirstCode = 0;
    // Keys still to come of the dead-key or Compose sequence the user has begun.
    int FPending = 0;
};

} // namespace

void GuardKeysAgainstComposition()
{
    static TCompositionGuard Guard;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qApp->installNativeEventFilter(&Guard);
}
