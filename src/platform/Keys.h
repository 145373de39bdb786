#pragma once

#include "platform/Dispatch.h"
#include "platform/Text.h"

// A key as the platform's rules see it, whatever toolkit reported it.
enum class TKeyCode { Other, Letter, Digit, Tab, Return, Escape, Backspace, Delete };

struct TKeyStroke {
    TKeyCode Code = TKeyCode::Other;
    // "A" to "Z" for a letter key, "0" to "9" for a digit key, whatever the layout types.
    char Letter = 0;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Meta = false;
};

// The character a key types, as the platform's keyboard delivers characters: Ctrl with a letter
// gives its control code, Backspace (8, 127 with Ctrl), Enter (13) and Escape (27) theirs, and
// keys without a character (Delete, arrows, function keys, chords with Alt) give 0. Text is the
// character the toolkit says the key produces, 0 for none.
char32_t TypedChar(const TKeyStroke& Key, char32_t Text);

// A typed or committed character on its way into an edit field: offered to the field's key
// handler as its code-page byte, which the handler may change, or set to 0 to drop the key. A
// character the code page lacks never reaches the handler or the field.
struct TFilteredChar {
    // The character to type, 0 when the key is dropped.
    char32_t Char = 0;
    // The handler raised an exception (the error report has shown it).
    bool Failed = false;
};
template <class TKeyPress> TFilteredChar FilterTypedChar(char32_t Code, const TKeyPress& OnKeyPress)
{
    char Key = 0;
    if (!CodePageByte(Code, Key))
        return {};
    if (!Dispatch([&] { OnKeyPress(Key); }))
        return {0, true};
    return {Key == 0 ? 0 : CodePageChar(Key), false};
}
