#include "platform/qt/KeyStroke.h"

#include <QKeyEvent>

namespace {

TKeyCode Code(int Key)
{
    switch (Key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return TKeyCode::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TKeyCode::Return;
    case Qt::Key_Escape:
        return TKeyCode::Escape;
    case Qt::Key_Backspace:
        return TKeyCode::Backspace;
    case Qt::Key_Delete:
        return TKeyCode::Delete;
    default:
        return TKeyCode::Other;
    }
}

bool Printable(char32_t C)
{
    return C >= 0x20 && C != 0x7F;
}

// The key's character: its text, or, where a Ctrl chord made that a control code, the character
// the toolkit names the key by (the upper case of a letter).
char32_t KeyChar(const QKeyEvent& Event)
{
    const QList<uint> Text = Event.text().toUcs4();
    if (!Text.isEmpty() && Printable(Text.front()))
        return Text.front();
    const int Key = Event.key();
    return Key < Qt::Key_Escape && Printable(char32_t(Key)) ? char32_t(Key) : 0;
}

} // namespace

TKeyStroke KeyStroke(const QKeyEvent& Event)
{
    const int Key = Event.key();
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    TKeyStroke Stroke;
    Stroke.Code = Code(Key);
    if (Stroke.Code == TKeyCode::Other) {
        Stroke.Char = KeyChar(Event);
        // X11 and Wayland report the key as its XKB key code, the Linux input code plus 8.
        const quint32 KeyCode = Event.nativeScanCode();
        if (KeyCode >= 8)
            Stroke.Place = PlaceOfScanCode(KeyCode - 8);
    }
    // The toolkit reports Shift+Tab as a key of its own.
    Stroke.Shift = (Modifiers & Qt::ShiftModifier) || Key == Qt::Key_Backtab;
    Stroke.Ctrl = Modifiers & Qt::ControlModifier;
    Stroke.Alt = Modifiers & Qt::AltModifier;
    Stroke.Meta = Modifiers & Qt::MetaModifier;
    return Stroke;
}

bool IsChordedSpace(const QKeyEvent& Event)
{
    return Event.key() == Qt::Key_Space && !PressesButton(KeyStroke(Event));
}
