#include "platform/win32/KeyStroke.h"

#include <array>
#include <string_view>

namespace {

// The key's place from its scan code (set 1), as a US layout labels it.
char Place(LPARAM Flags)
{
    static constexpr std::array<const char*, 4> Rows {
        "1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr std::array<unsigned, 4> FirstCodes {0x02, 0x10, 0x1E, 0x2C};
    const unsigned ScanCode = (unsigned(Flags) >> 16) & 0xFF;
    for (size_t Row = 0; Row < Rows.size(); ++Row) {
        const std::string_view Keys = Rows[Row];
        if (ScanCode >= FirstCodes[Row] && ScanCode < FirstCodes[Row] + Keys.size())
            return Keys[ScanCode - FirstCodes[Row]];
    }
    return 0;
}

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
        Stroke.Place = Place(Msg.lParam);
    }
    Stroke.Shift = GetKeyState(VK_SHIFT) < 0;
    Stroke.Ctrl = GetKeyState(VK_CONTROL) < 0;
    Stroke.Alt = Msg.message == WM_SYSKEYDOWN && GetKeyState(VK_MENU) < 0;
    Stroke.Meta = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
    return Stroke;
}
