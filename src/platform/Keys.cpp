#include "platform/Keys.h"

char32_t TypedChar(const TKeyStroke& Key, char32_t Text)
{
    if (Key.Alt || Key.Meta)
        return 0;
    switch (Key.Code) {
    case TKeyCode::Backspace:
        return Key.Ctrl ? 0x7F : 0x08;
    case TKeyCode::Return:
        return 0x0D;
    case TKeyCode::Escape:
        return 0x1B;
    case TKeyCode::Delete:
        return 0;
    default:
        break;
    }
    if (Key.Ctrl)
        return Key.Code == TKeyCode::Letter ? char32_t(Key.Letter - 'A' + 1) : 0;
    if (Text < 0x20 || Text == 0x7F)
        return 0;
    return Text;
}
