#include "platform/Keys.h"

#include <array>
#include <string_view>

namespace {

bool IsAsciiLetter(char32_t C)
{
    return (C >= U'A' && C <= U'Z') || (C >= U'a' && C <= U'z');
}

// Beyond Latin and its diacritics: Greek, Cyrillic and every later script.
bool IsOfAnotherScript(char32_t C)
{
    const bool LatinExtended = (C >= 0x1E00 && C <= 0x1EFF) || (C >= 0x2C60 && C <= 0x2C7F) ||
        (C >= 0xA720 && C <= 0xA7FF) || (C >= 0xAB30 && C <= 0xAB6F) ||
        (C >= 0xFF21 && C <= 0xFF5A);
    return C >= 0x0370 && !LatinExtended;
}

bool IsPlaceLetter(char Place)
{
    return Place >= 'A' && Place <= 'Z';
}

} // namespace

char PlaceOfScanCode(unsigned ScanCode)
{
    static constexpr std::array<std::string_view, 4> Rows {
        "1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr std::array<unsigned, 4> FirstCodes {0x02, 0x10, 0x1E, 0x2C};
    for (size_t Row = 0; Row < Rows.size(); ++Row)
        if (ScanCode >= FirstCodes[Row] && ScanCode < FirstCodes[Row] + Rows[Row].size())
            return Rows[Row][ScanCode - FirstCodes[Row]];
    return 0;
}

char KeyLetter(const TKeyStroke& Key)
{
    if (Key.Code != TKeyCode::Other)
        return 0;
    if (IsAsciiLetter(Key.Char))
        return char(Key.Char & ~0x20U);
    if (Key.Char >= U'0' && Key.Char <= U'9')
        return char(Key.Char);
    if (IsOfAnotherScript(Key.Char) && IsPlaceLetter(Key.Place))
        return Key.Place;
    return 0;
}

char32_t TypedChar(const TKeyStroke& Key)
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
    case TKeyCode::Tab:
    case TKeyCode::Delete:
        return 0;
    case TKeyCode::Other:
        break;
    }
    if (Key.Ctrl) {
        const char Letter = KeyLetter(Key);
        return IsPlaceLetter(Letter) ? char32_t(Letter - 'A' + 1) : 0;
    }
    if (Key.Char < 0x20 || Key.Char == 0x7F)
        return 0;
    return Key.Char;
}

TFieldKey FieldKey(const TKeyStroke& Key)
{
    if (const char32_t Typed = TypedChar(Key))
        return {TFieldKey::Type, Typed};
    if (Key.Char >= 0x20 && Key.Char != 0x7F)
        return {TFieldKey::Ignore, 0};
    return {TFieldKey::Native, 0};
}

TFieldEdit FieldEdit(char32_t Kept, bool ReadOnly)
{
    TFieldEdit Edit = TFieldEdit::Insert;
    switch (Kept) {
    case 0x01:
        return TFieldEdit::SelectAll;
    case 0x03:
        return TFieldEdit::Copy;
    case 0x08:
        Edit = TFieldEdit::DeleteBack;
        break;
    case 0x16:
        Edit = TFieldEdit::Paste;
        break;
    case 0x18:
        Edit = TFieldEdit::Cut;
        break;
    case 0x1A:
        Edit = TFieldEdit::Undo;
        break;
    default:
        if (Kept < 0x20 || Kept == 0x7F)
            return TFieldEdit::Nothing;
        break;
    }
    return ReadOnly ? TFieldEdit::Nothing : Edit;
}

bool PressesButton(const TKeyStroke& Key)
{
    return Key.Code == TKeyCode::Other && Key.Char == U' ' && TypedChar(Key) == U' ';
}

bool EndsComposition(const TKeyStroke& Key)
{
    return Key.Code == TKeyCode::Return || Key.Alt || Key.Ctrl;
}
