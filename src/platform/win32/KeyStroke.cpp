#include "platform/win32/KeyStroke.h"

namespace {

// The character the layout gives the key without modifiers; none for a dead key.
char32_t KeyChar(WPARAM Key)
{
    const UINT Char = MapVirtualKeyW(UINT(Key), MAPVK_VK_TO_CHAR);
    return (Char & 0x80000000U) ? 0 : char32_t(Char);
}

} // namespace

TKeyStroke KeyStroke(const MSG& Msg)
{
    const auto Key = Msg.wParam;
    TKeyStroke Stroke;
    if (Key == VK_TAB)
        Stroke.Code = TKeyCode::Tab;
    else if (Key == VK_RETURN)
        Stroke.Code = TKeyCode::Return;
    else if (Key == VK_ESCAPE)
        Stroke.Code = TKeyCode::Escape;
    else if (Key == VK_BACK)
        Stroke.Code = TKeyCode::Backspace;
    else if (Key == VK_DELETE)
        Stroke.Code = TKeyCode::Delete;
    if (Stroke.Code == TKeyCode::Other) {
        Stroke.Char = KeyChar(Key);
        Stroke.Place = PlaceOfScanCode((unsigned(Msg.lParam) >> 16) & 0xFF);
    }
    Stroke.Shift = GetKeyState(VK_SHIFT) < 0;
    Stroke.Ctrl = GetKeyState(VK_CONTROL) < 0;
    Stroke.Alt = Msg.message == WM_SYSKEYDOWN && GetKeyState(VK_MENU) < 0;
    Stroke.Meta = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
    return Stroke;
}
