#include "platform/qt/Keyboard.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>
#include <xcb/xcb.h>

#include "platform/Keys.h"
#include "platform/qt/EditField.h"
#include "platform/qt/WaylandWindow.h"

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

// The key as the platform's rules need it to say whether it ends a composition: Enter or not, and
// the modifiers held, from what the X server reports before the toolkit has the key.
TKeyStroke Stroke(xcb_keysym_t Sym, uint16_t State)
{
    TKeyStroke Key;
    if (Sym == ReturnSym || Sym == KeypadEnterSym)
        Key.Code = TKeyCode::Return;
    Key.Shift = State & XCB_MOD_MASK_SHIFT;
    Key.Ctrl = State & XCB_MOD_MASK_CONTROL;
    Key.Alt = State & XCB_MOD_MASK_1;
    Key.Meta = State & XCB_MOD_MASK_4;
    return Key;
}

// Watches the key presses as they come from the X server, before the input method has them.
// A composition of dead keys or Compose leaves no trace the window could see, so it is followed
// here by the keys' symbols. A key that the platform says ends it (EndsComposition) does, and then
// goes on as if no dead key had been typed. An input method's visible unfinished text (the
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
        const TKeyStroke Key = Stroke(Sym, Event.state);
        if (FPending > 0 && EndsComposition(Key)) {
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
        auto* Edit = qobject_cast<TEditField*>(QApplication::focusWidget());
        if ((Key.Alt || Key.Ctrl) && Edit && Edit->Composing())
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

bool IsModifierKey(int Key)
{
    return (Key >= Qt::Key_Shift && Key <= Qt::Key_ScrollLock) || Key == Qt::Key_AltGr ||
        Key == Qt::Key_Super_L || Key == Qt::Key_Super_R || Key == Qt::Key_Hyper_L ||
        Key == Qt::Key_Hyper_R;
}

bool IsDeadOrComposeKey(int Key)
{
    return (Key >= Qt::Key_Dead_Grave && Key <= Qt::Key_Dead_Longsolidusoverlay) ||
        Key == Qt::Key_Multi_key;
}

bool IsEnterKey(int Key)
{
    return Key == Qt::Key_Return || Key == Qt::Key_Enter;
}

// On Wayland the keys of a composition never arrive as presses: while a dead key or Compose is
// pending, the toolkit's input method takes every press (the chord's modifier too) and leaves
// only the releases and its commit. So the composition is noticed afterwards, by releases whose
// press never came, and a chord or an Enter that it swallowed is delivered on its release: the
// input method forgets the composition, and the window gets the press it missed.
class TWaylandCompositionGuard : public QObject {
public:
    bool eventFilter(QObject* Receiver, QEvent* Event) override
    {
        // Each key comes once to its window; the window's controls get it again, and their
        // parents each time a control passes it on.
        switch (Event->type()) {
        case QEvent::KeyPress:
            if (Receiver->isWindowType())
                KeyPress(*static_cast<QKeyEvent*>(Event));
            return false;
        case QEvent::KeyRelease:
            if (Receiver->isWindowType())
                KeyRelease(*static_cast<QKeyEvent*>(Event));
            return false;
        case QEvent::InputMethod:
            return InputMethod(Receiver, *static_cast<QInputMethodEvent*>(Event));
        case QEvent::WindowBlocked:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // A key let go while its window cannot take it (a box has just opened over it, or
            // the keyboard focus has moved away) reports no release; remembered, its next
            // release after a composition would pass for one whose press came through.
            if (Receiver->isWindowType())
                FPressed.clear();
            return false;
        default:
            return false;
        }
    }

private:
    static int Identity(const QKeyEvent& Event)
    {
        return Event.nativeScanCode() != 0 ? int(Event.nativeScanCode()) : Event.key();
    }

    static constexpr Qt::KeyboardModifiers ChordModifiers = Qt::AltModifier | Qt::ControlModifier;

    // While the input method commits, the toolkit's own record of the modifiers lags behind.
    static Qt::KeyboardModifiers Held(const QKeyEvent* Event)
    {
        return QGuiApplication::queryKeyboardModifiers() |
            (Event ? Event->modifiers() : Qt::NoModifier);
    }

    static Qt::KeyboardModifiers ModifierOf(int Key)
    {
        switch (Key) {
        case Qt::Key_Alt:
            return Qt::AltModifier;
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        default:
            return Qt::NoModifier;
        }
    }

    void Forget()
    {
        FPending = FCommitted = false;
        FHeld = Qt::NoModifier;
    }

    void KeyPress(const QKeyEvent& Event)
    {
        if (Event.isAutoRepeat())
            return;
        FPressed.insert(Identity(Event));
        if (IsModifierKey(Event.key()))
            return;
        // A key the input method lets through has ended the composition, or leaves it pending
        // (ibus), where it would take the next key.
        if (FPending && ((Held(&Event) & ChordModifiers) || IsEnterKey(Event.key())))
            QGuiApplication::inputMethod()->reset();
        Forget();
    }

    void KeyRelease(const QKeyEvent& Event)
    {
        if (Event.isAutoRepeat() || FPressed.erase(Identity(Event)) > 0)
            return;
        if (IsModifierKey(Event.key())) {
            // Its press went to the input method: it was held for the key that follows, which
            // may be let go after it.
            if (FPending)
                FHeld |= ModifierOf(Event.key());
            return;
        }
        if (IsDeadOrComposeKey(Event.key())) {
            Forget();
            FPending = true;
            return;
        }
        if (!FPending)
            return;
        const Qt::KeyboardModifiers Modifiers = FHeld | Held(&Event);
        if ((Modifiers & ChordModifiers) || IsEnterKey(Event.key())) {
            Forget();
            QGuiApplication::inputMethod()->reset();
            DeliverPress(Event, Modifiers);
        } else if (FCommitted) {
            // The last key of the sequence: its character has been committed.
            Forget();
        }
    }

    bool InputMethod(QObject* Receiver, const QInputMethodEvent& Event)
    {
        if (!Event.preeditString().isEmpty())
            FPending = true;
        if (Event.commitString().isEmpty())
            return false;
        FCommitted = true;
        // The character a chord's letter composed: the chord is delivered on its release.
        const Qt::KeyboardModifiers Chord = Held(nullptr) & ChordModifiers;
        FHeld |= Chord;
        if (!FPending || !Chord)
            return false;
        // Instead, the unfinished text ends without it.
        QInputMethodEvent Ended;
        QCoreApplication::sendEvent(Receiver, &Ended);
        return true;
    }

    void DeliverPress(const QKeyEvent& Release, Qt::KeyboardModifiers Modifiers)
    {
        QWidget* Target = QApplication::focusWidget();
        if (!Target)
            Target = QApplication::activeWindow();
        if (!Target)
            return;
        QKeyEvent Press(QEvent::KeyPress, Release.key(), Modifiers, Release.nativeScanCode(),
            Release.nativeVirtualKey(), Release.nativeModifiers(), Release.text());
        QCoreApplication::sendEvent(Target, &Press);
    }

    // The keys whose press came through, by their scan code.
    std::set<int> FPressed;
    bool FPending = false;
    // Whether the pending composition has committed its character.
    bool FCommitted = false;
    // The modifiers held for the composition's last key, whose presses went to the input method.
    Qt::KeyboardModifiers FHeld;
};

} // namespace

void GuardKeysAgainstComposition()
{
    static TCompositionGuard Guard;
    static TWaylandCompositionGuard WaylandGuard;
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        qApp->installNativeEventFilter(&Guard);
    else if (IsWayland())
        qApp->installEventFilter(&WaylandGuard);
}
