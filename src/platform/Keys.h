#pragma once

// A key as the platform's rules see it, whatever toolkit reported it. A back end reports what it
// knows of the key; which letter it stands for is the rules' to say (KeyLetter).
enum class TKeyCode { Other, Tab, Return, Escape, Backspace, Delete };

struct TKeyStroke {
    // The named keys; Other for every key with a character and for the rest.
    TKeyCode Code = TKeyCode::Other;
    // The character the layout gives the key, with Shift as held but without Ctrl, Alt or Meta;
    // 0 for a named key, a dead key or a key without one.
    char32_t Char = 0;
    // The key's place on the keyboard, as a US layout labels it: "A" to "Z", "0" to "9"; 0 for
    // another key, or where the toolkit does not tell.
    char Place = 0;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Meta = false;
};

// The place of a key by its scan code (the PC keyboard's set 1, which Linux's input codes follow
// for these keys), as a US layout labels it: "A" to "Z", "0" to "9"; 0 for any other key.
char PlaceOfScanCode(unsigned ScanCode);

// The letter ("A" to "Z") or digit a key stands for as an access key and in a Ctrl chord: the
// layout's own where it gives a Latin letter or a digit; where it gives a letter of another script
// (Cyrillic, Greek, ...), the Latin letter of the key's place, so that the access keys are where a
// US keyboard has them; 0 for any other key (signs, umlauts, named keys).
char KeyLetter(const TKeyStroke& Key);

// The character a key types, as the platform's keyboard delivers characters: Ctrl with a letter
// gives its control code, Backspace (8, 127 with Ctrl), Enter (13) and Escape (27) theirs, and
// keys without a character (Delete, arrows, function keys, chords with Alt or Meta) give 0.
char32_t TypedChar(const TKeyStroke& Key);

// What an edit field does with a key that its form let pass.
struct TFieldKey {
    enum TKind {
        // The key types Char, which goes through the field's filter (TEdit::CharTyped).
        Type,
        // The key carries no text (arrows, Home, End, Delete, Shift+Insert): the native field
        // edits, moves or uses the clipboard by it as it does.
        Native,
        // A chord that carries text but types none (Alt or Meta with any sign, Ctrl with a
        // non-letter): nothing happens.
        Ignore,
    };
    TKind Kind = Native;
    char32_t Char = 0;
};
TFieldKey FieldKey(const TKeyStroke& Key);

// What a field does with a character its filter kept, as a single-line field of the platform
// does: a character is typed in place of the selection (within the maximum length), 8 deletes
// the selection or else the character before the caret, and the control codes of Ctrl+A, C, X,
// V and Z select all, copy, cut, paste and undo; no other control character does anything. A
// read-only field only selects and copies.
enum class TFieldEdit { Insert, DeleteBack, SelectAll, Copy, Cut, Paste, Undo, Nothing };
TFieldEdit FieldEdit(char32_t Kept, bool ReadOnly);

// Whether the key clicks the button that has the focus, as Space does: alone or with Shift, not
// in a chord with Ctrl, Alt or Meta.
bool PressesButton(const TKeyStroke& Key);

// Whether a key pressed while a dead key or Compose sequence is pending ends that sequence and
// then acts as if none had been begun: Enter, and every chord with Alt or Ctrl (so that an access
// key or shortcut is never composed away). Any other key is the sequence's.
bool EndsComposition(const TKeyStroke& Key);
