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
        break;
    }
    if (Key >= Qt::Key_A && Key <= Qt::Key_Z)
        return TKeyCode::Letter;
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9)
        return TKeyCode::Digit;
    return TKeyCode::Other;
}

} // namespace

TKeyStroke KeyStroke(const QKeyEvent& Event)
{
    const int Key = Event.key();
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    TKeyStroke Stroke;
    Stroke.Code = Code(Key);
    if (Stroke.Code == TKeyCode::Letter || Stroke.Code == TKeyCode::Digit)
        Stroke.Letter = static_cast<char>(Key);
    // The toolkit reports Shift+Tab as a key of its own.
    Stroke.Shift = (Modifiers & Qt::ShiftModifier) || Key == Qt::Key_Backtab;
    Stroke.Ctrl = Modifiers & Qt::ControlModifier;
    Stroke.Alt = Modifiers & Qt::AltModifier;
    Stroke.Meta = Modifiers & Qt::MetaModifier;
    return Stroke;
}

char32_t KeyText(const QKeyEvent& Event)
{
    const QList<uint> Text = Event.text().toUcs4();
    return Text.isEmpty() ? 0 : Text.front();
}
