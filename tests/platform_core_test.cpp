// The platform's rules on their own, against a back end of the test's that records what it is
// asked to show: no toolkit, no display.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "platform/Application.h"
#include "platform/ButtonKinds.h"
#include "platform/Dialogs.h"
#include "platform/Dispatch.h"
#include "platform/ErrorReport.h"
#include "platform/FormRules.h"
#include "platform/Frames.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/Scaling.h"
#include "platform/ScreenReader.h"
#include "platform/StdCtrls.h"
#include "platform/Text.h"

namespace {

// The base of the tests that look at the fake's state. Resetting before each of them lets a test
// count boxes from zero and keeps a failure count set by one test from reaching the next.
class PlatformCore : public testing::Test {
protected:
    void SetUp() override { Fake::Reset(); }
};

// --- Text ---

TEST(CodePage, EveryByteStandsForOneCharacterThatGivesItBack)
{
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int Value = 0; Value < 256; ++Value) {
        SCOPED_TRACE(Value);
        char Byte = 0;
        ASSERT_TRUE(CodePageByte(CodePageChar(char(Value)), Byte));
        // A plain char may be signed, in which case byte 0xE4 would compare as -28. The cast
        // brings it back to 0 to 255.
        EXPECT_EQ(static_cast<unsigned char>(Byte), Value);
    }
}

TEST(CodePage, CharactersAndTheirBytes)
{
    struct Case {
        char32_t Code;
        int Byte; // -1: the code page lacks the character
    };
    // Byte 0x80 stands for the euro sign and 0x9F for U+0178, so the characters U+0080 and U+009F
    // are left without a byte. Byte 0x81 has no such other meaning and pairs with U+0081. The last
    // three are a character far outside the page, one beyond 16 bits and a lone surrogate.
    const Case Cases[] = {{U'7', 0x37}, {U'\b', 0x08}, {0xE4, 0xE4}, {0x20AC, 0x80}, {0x0152, 0x8C},
        {0x0178, 0x9F}, {0x0081, 0x81}, {0x0080, -1}, {0x009F, -1}, {0x4E2D, -1}, {0x1F600, -1},
        {0xD800, -1}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(static_cast<unsigned>(C.Code));
        char Byte = 0;
        EXPECT_EQ(CodePageByte(C.Code, Byte), C.Byte >= 0);
        // On failure only the return value counts; the test makes no demand on what Byte holds
        // then.
        if (C.Byte >= 0) {
            EXPECT_EQ(static_cast<unsigned char>(Byte), C.Byte);
        }
    }
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(DecodeUtf8("a\xC3\xA4\xE4\xB8\xAD\xF0\x9F\x98\x80"), U"a\u00E4\u4E2D\U0001F600");
    // A lead byte whose continuation is missing gives one replacement character.
    EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD");
    // An overlong form is refused byte by byte, hence two replacements, and decoding goes on with
    // the x behind it.
    EXPECT_EQ(DecodeUtf8("\xC0\xAFx"), U"\uFFFD\uFFFDx");
    // These three bytes would spell the surrogate U+D800, which UTF-8 does not allow, so each byte
    // is replaced on its own.
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(EncodeUtf8(U"a\u00E4\u4E2D\U0001F600"), "a\xC3\xA4\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST(Captions, AccessKeysAndWhatIsReadAloud)
{
    struct Case {
        const char* Caption;
        char32_t Key;
        const char* Plain;
        TCaptionParts Parts; // the shown caption around the underlined letter
    };
    // The key is compared as a capital, while the underlined part keeps the case of the caption. A
    // doubled ampersand is a literal one and marks nothing: in "&&A&b" the key is B and the text
    // before it "&A". Of two marks the first wins and the second just disappears, and an ampersand
    // at the very end stays as text.
    const Case Cases[] = {{"&Auswerten", U'A', "Auswerten", {"", "A", "uswerten"}},
        {"Sch&lie\u00dfen", U'L', "Schlie\u00dfen", {"Sch", "l", "ie\u00dfen"}},
        {"&erneut", U'E', "erneut", {"", "e", "rneut"}},
        {"&\u00e4ndern", 0xC4, "\u00e4ndern", {"", "\u00e4", "ndern"}},
        {"A && B", 0, "A & B", {"A & B", "", ""}}, {"&&A&b", U'B', "&Ab", {"&A", "b", ""}},
        {"&x&y", U'X', "xy", {"", "x", "y"}}, {"Ende&", 0, "Ende&", {"Ende&", "", ""}},
        {"", 0, "", {"", "", ""}}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Caption);
        EXPECT_EQ(AccessKey(C.Caption), C.Key);
        EXPECT_EQ(StripAccessKey(C.Caption), C.Plain);
        const TCaptionParts Parts = SplitAccessKey(C.Caption);
        EXPECT_EQ(Parts.Before, C.Parts.Before);
        EXPECT_EQ(Parts.Key, C.Parts.Key);
        EXPECT_EQ(Parts.After, C.Parts.After);
    }
}

TEST(ApplicationTitles, FromWindowsAndPosixPaths)
{
    struct Case {
        const char* Path;
        const char* Title;
    };
    // The directory goes first, at a slash of either kind, so the dot in "v1.0" does no harm. The
    // name is then cut at its first dot, not its last: "a.b.exe" gives "a" and ".hidden" nothing.
    // The first letter stays as it is and the rest becomes lower case, beyond ASCII as well, which
    // is why "pZarvel" does not gain a capital.
    const Case Cases[] = {{"C:\\Programme\\ZAHLTEST.EXE", "Zahltest"},
        {"/usr/bin/pZarvel", "pzarvel"}, {"pZarvel.exe", "pzarvel"}, {"a.b.exe", "a"},
        {"C:\\v1.0\\x/Ab.C", "Ab"}, {"/opt/\u00c4RGER", "\u00c4rger"},
        {"/opt/\u0152UVRE\u0160\u017d\u0178", "\u0152uvre\u0161\u017e\u00ff"}, {"/opt/.hidden", ""},
        {"", ""}, {"pZarvel", "pzarvel"}, {"ZAHLTEST.EXE", "Zahltest"},
        {"/opt/zarvel-1.0/ZAHLTEST", "Zahltest"}, {"/tmp/\u00c4RGER.EXE", "\u00c4rger"}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Path);
        EXPECT_EQ(ApplicationTitle(C.Path), C.Title);
    }
}

TEST(ErrorReports, AFullStopUnlessTheMessageEndsInOneOrBelow)
{
    struct Case {
        const char* Message;
        const char* Text;
    };
    // The last character is compared by its code with the full stop, 0x2E. A comma (0x2C), a
    // hyphen (0x2D), a blank and a quote lie below it and suppress the full stop, odd as that
    // reads; a slash (0x2F) lies just above and gets one, as does a sharp s. An empty message
    // stays empty.
    const Case Cases[] = {{"Fehler", "Fehler."}, {"Fertig.", "Fertig."}, {"Wert -", "Wert -"},
        {"Achtung!", "Achtung!"}, {"Wert ", "Wert "}, {"eins,", "eins,"}, {"ein/", "ein/."},
        {"Wert 100", "Wert 100."}, {"'abc'", "'abc'"}, {"gr\u00fc\u00df", "gr\u00fc\u00df."},
        {"'abc' ist kein g\u00fcltiger Integerwert", "'abc' ist kein g\u00fcltiger Integerwert."},
        {"", ""}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Message);
        EXPECT_EQ(ErrorReportText(C.Message), C.Text);
    }
}

// --- Keys ---

// A key with a character, at the given place.
TKeyStroke OnKey(char32_t Char, char Place)
{
    TKeyStroke Key;
    Key.Char = Char;
    Key.Place = Place;
    return Key;
}

// A key of a US layout, a letter or a digit, at the place it is labelled by.
TKeyStroke Letter(char Char)
{
    // The character keeps its case and the place is a capital: Letter('e') has Char 'e' and Place
    // 'E'.
    return OnKey(char32_t(Char), char(UpperCase(char32_t(Char))));
}

// A key known by its code alone. Char and Place keep the defaults of TKeyStroke, so such a key
// carries no letter.
TKeyStroke Stroke(TKeyCode Code)
{
    TKeyStroke Key;
    Key.Code = Code;
    return Key;
}

// Takes and returns the key by value, so it can be wrapped around the other helpers without
// changing a key used elsewhere.
TKeyStroke WithCtrl(TKeyStroke Key)
{
    Key.Ctrl = true;
    return Key;
}

TKeyStroke WithAlt(TKeyStroke Key)
{
    Key.Alt = true;
    return Key;
}

TKeyStroke WithShift(TKeyStroke Key)
{
    Key.Shift = true;
    return Key;
}

TEST(KeyLetters, TheLayoutsLatinLetterElseThePlaceOfAnotherScriptsLetter)
{
    struct Case {
        const char* Name;
        TKeyStroke Key;
        char Letter;
    };
    // A Latin letter in Char decides by itself and comes back as a capital. Place is consulted for
    // a letter of another script, so Cyrillic ef on the A key still counts as A. Without a known
    // place, or for a sign or a named key, the answer is 0.
    const Case Cases[] = {
        {"a latin letter", Letter('e'), 'E'},
        {"shifted", Letter('E'), 'E'},
        {"a digit", Letter('4'), '4'},
        {"the layout's letter wins over the place (z on a German y key)", OnKey(U'z', 'Y'), 'Z'},
        {"cyrillic ef on the A key", OnKey(U'\u0444', 'A'), 'A'},
        {"greek alpha on the A key", OnKey(U'\u03b1', 'A'), 'A'},
        {"cyrillic without a known place", OnKey(U'\u0444', 0), 0},
        {"an umlaut is no access key", OnKey(U'\u00e4', 0), 0},
        {"a sign", OnKey(U'-', 0), 0},
        {"a named key", Stroke(TKeyCode::Return), 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(KeyLetter(C.Key), C.Letter);
    }
}

TEST(KeyLetters, APlaceFromItsScanCode)
{
    // The codes probe both ends of the digit row, where 0 follows 9 and so has the highest code,
    // then letters of the three rows. The two neighbours at the end must give 0 and not run on
    // into the next character.
    EXPECT_EQ(PlaceOfScanCode(0x02), '1');
    EXPECT_EQ(PlaceOfScanCode(0x0B), '0');
    EXPECT_EQ(PlaceOfScanCode(0x10), 'Q');
    EXPECT_EQ(PlaceOfScanCode(0x1E), 'A');
    EXPECT_EQ(PlaceOfScanCode(0x32), 'M');
    EXPECT_EQ(PlaceOfScanCode(0x0C), 0); // the minus key
    EXPECT_EQ(PlaceOfScanCode(0x27), 0); // the key right of L
}

TEST(TypedChars, AsThePlatformsKeyboardDeliversThem)
{
    struct Case {
        const char* Name;
        TKeyStroke Key;
        char32_t Typed;
    };
    // Ctrl turns a letter into its number in the alphabet, whatever its case: A is 1, V is 22
    // (0x16) and Z is 26. The letter is found as for access keys, so the A key of a Russian layout
    // gives 1 too. Ctrl with a digit and Alt with a letter type nothing, and Tab, Delete and the
    // arrows give 0 because they have no character to type.
    const Case Cases[] = {
        {"digit", Letter('4'), U'4'},
        {"letter", Letter('a'), U'a'},
        {"dead key result", OnKey(0xEA, 0), 0xEA},
        {"ctrl+a", WithCtrl(Letter('a')), 1},
        {"ctrl+v", WithCtrl(Letter('V')), 0x16},
        {"ctrl+z", WithCtrl(Letter('z')), 26},
        {"ctrl with the key A on a russian layout", WithCtrl(OnKey(U'\u0444', 'A')), 1},
        {"ctrl+digit", WithCtrl(Letter('1')), 0},
        {"backspace", Stroke(TKeyCode::Backspace), 0x08},
        {"ctrl+backspace", WithCtrl(Stroke(TKeyCode::Backspace)), 0x7F},
        {"enter", Stroke(TKeyCode::Return), U'\r'},
        {"escape", Stroke(TKeyCode::Escape), 0x1B},
        {"delete", Stroke(TKeyCode::Delete), 0},
        {"arrow", Stroke(TKeyCode::Other), 0},
        {"alt+a", WithAlt(Letter('a')), 0},
        {"tab", Stroke(TKeyCode::Tab), 0},
        {"shifted letter", WithShift(Letter('A')), U'A'},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(TypedChar(C.Key), C.Typed);
    }
}

TEST(FieldKeys, OnlyKeysWithoutTextReachTheNativeField)
{
    // No helper sets Meta, so this key is built by hand before the table that uses it.
    TKeyStroke Meta = Letter('a');
    Meta.Meta = true;
    struct Case {
        const char* Name;
        TKeyStroke Key;
        TFieldKey::TKind Kind;
        char32_t Char;
    };
    // A character key whose chord yields no text is ignored, not handed on, since the native field
    // might otherwise insert something for it. Native is left for named keys that type nothing,
    // such as Delete and the arrows. Ctrl+H and Backspace both arrive as 8 and cannot be told
    // apart from here on.
    const Case Cases[] = {
        {"a digit is typed", Letter('7'), TFieldKey::Type, U'7'},
        {"ctrl+a is typed as its control code", WithCtrl(Letter('a')), TFieldKey::Type, 1},
        {"ctrl+h is typed as a backspace", WithCtrl(Letter('h')), TFieldKey::Type, 8},
        {"backspace is typed", Stroke(TKeyCode::Backspace), TFieldKey::Type, 8},
        {"alt+minus types nothing", WithAlt(OnKey(U'-', 0)), TFieldKey::Ignore, 0},
        {"alt+umlaut types nothing", WithAlt(OnKey(U'\u00e4', 0)), TFieldKey::Ignore, 0},
        {"alt+cyrillic types nothing", WithAlt(OnKey(U'\u0444', 'A')), TFieldKey::Ignore, 0},
        {"alt+space types nothing", WithAlt(OnKey(U' ', 0)), TFieldKey::Ignore, 0},
        {"meta+letter types nothing", Meta, TFieldKey::Ignore, 0},
        {"ctrl+digit types nothing", WithCtrl(Letter('1')), TFieldKey::Ignore, 0},
        {"an arrow is the field's", Stroke(TKeyCode::Other), TFieldKey::Native, 0},
        {"delete is the field's", Stroke(TKeyCode::Delete), TFieldKey::Native, 0},
        {"shift+delete is the field's", WithShift(Stroke(TKeyCode::Delete)), TFieldKey::Native, 0},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Char is compared for each kind, so it has to be 0 whenever the key is not typed.
        const TFieldKey Key = FieldKey(C.Key);
        EXPECT_EQ(Key.Kind, C.Kind);
        EXPECT_EQ(Key.Char, C.Char);
    }
}

TEST(FieldKeys, WhatAFieldDoesWithAKeptCharacter)
{
    using E = TFieldEdit;
    struct Case {
        const char* Name;
        char32_t Kept;
        TFieldEdit Editable, ReadOnly;
    };
    // The input is the character left after typing and filtering, so the commands come as control
    // codes: 0x18 cuts and 0x16 pastes. A read-only field keeps just the two that change no text,
    // select all and copy. Control codes without a command, such as 0x19 or Enter's 0x0D, must do
    // nothing and not be inserted as text.
    const Case Cases[] = {
        {"a digit", U'7', E::Insert, E::Nothing},
        {"a character of the code page", 0x0152, E::Insert, E::Nothing},
        {"backspace", 0x08, E::DeleteBack, E::Nothing},
        {"ctrl+a", 0x01, E::SelectAll, E::SelectAll},
        {"ctrl+c", 0x03, E::Copy, E::Copy},
        {"ctrl+x", 0x18, E::Cut, E::Nothing},
        {"ctrl+v", 0x16, E::Paste, E::Nothing},
        {"ctrl+z", 0x1A, E::Undo, E::Nothing},
        {"enter", 0x0D, E::Nothing, E::Nothing},
        {"escape", 0x1B, E::Nothing, E::Nothing},
        {"ctrl+y", 0x19, E::Nothing, E::Nothing},
        {"ctrl+backspace", 0x7F, E::Nothing, E::Nothing},
        {"nothing kept", 0, E::Nothing, E::Nothing},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(FieldEdit(C.Kept, false), C.Editable);
        EXPECT_EQ(FieldEdit(C.Kept, true), C.ReadOnly);
    }
}

TEST(FieldKeys, OnlyABlankAloneOrWithShiftClicksTheFocusedButton)
{
    TKeyStroke Meta = OnKey(U' ', 0);
    Meta.Meta = true;
    EXPECT_TRUE(PressesButton(OnKey(U' ', 0)));
    EXPECT_TRUE(PressesButton(WithShift(OnKey(U' ', 0))));
    EXPECT_FALSE(PressesButton(WithCtrl(OnKey(U' ', 0))));
    EXPECT_FALSE(PressesButton(WithAlt(OnKey(U' ', 0))));
    EXPECT_FALSE(PressesButton(Meta));
    // Enter and plain letters also click buttons, but by way of DialogKey. Were they accepted here
    // as well, one key press could count twice.
    EXPECT_FALSE(PressesButton(Stroke(TKeyCode::Return)));
    EXPECT_FALSE(PressesButton(Letter('e')));
}

TEST(Compositions, EnterAndEveryAltOrCtrlChordEndAPendingDeadKey)
{
    struct Case {
        const char* Name;
        TKeyStroke Key;
        bool Ends;
    };
    // Enter and the chords must act at once, so a dead key still waiting for its letter is given
    // up. Plain and shifted characters must not end it, because they are what the dead key
    // combines with. The chord counts even if it types nothing, as Alt with a minus sign does.
    const Case Cases[] = {
        {"enter", Stroke(TKeyCode::Return), true},
        {"alt+letter", WithAlt(Letter('e')), true},
        {"alt+sign", WithAlt(OnKey(U'-', 0)), true},
        {"ctrl+letter", WithCtrl(Letter('v')), true},
        {"a letter is composed", Letter('e'), false},
        {"a digit is composed", Letter('2'), false},
        {"a shifted letter is composed", WithShift(Letter('E')), false},
        {"a blank is composed", OnKey(U' ', 0), false},
        {"tab", Stroke(TKeyCode::Tab), false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(EndsComposition(C.Key), C.Ends);
    }
}

TEST_F(PlatformCore, TheFilterOffersCodePageBytesAndTypesWhatTheHandlerLeaves)
{
    struct Case {
        const char* Name;
        char32_t Typed;
        int Offered; // -1: the handler is not called
        char Replacement; // what the handler sets; Offered unchanged when equal to it
        char32_t Result;
    };
    // The handler sees a code page byte, not the Unicode character: the ligature U+0152 is offered
    // as 0x8C. What it leaves is turned back the same way, so an 'a' replaced by 0x8C is typed as
    // U+0152. A zero drops the key. Where Offered is -1 the handler never runs and Replacement
    // plays no part.
    const Case Cases[] = {
        {"digit kept", U'7', '7', '7', U'7'},
        {"letter dropped", U'a', 'a', 0, 0},
        {"ligature as its byte", 0x0152, 0x8C, '\x8C', 0x0152},
        {"euro as its byte", 0x20AC, 0x80, '\x80', 0x20AC},
        {"U+0080 is no character of the code page", 0x0080, -1, 0, 0},
        {"a character beyond the code page", 0x4E2D, -1, 0, 0},
        {"replacement typed as its character", U'a', 'a', '\x8C', 0x0152},
        {"backspace kept", 0x08, 0x08, 0x08, 0x08},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // No byte read as unsigned can be -1, so an unchanged value proves that the handler was
        // not called.
        int Offered = -1;
        const TFilteredChar Result = FilterTypedChar(C.Typed, [&](char& Key) {
            Offered = static_cast<unsigned char>(Key);
            Key = C.Replacement;
        });
        EXPECT_EQ(Offered, C.Offered);
        EXPECT_EQ(Result.Char, C.Result);
        EXPECT_FALSE(Result.Failed);
    }
    // Dropping a character that the code page lacks is no error and must not raise a box.
    EXPECT_TRUE(Fake::State().Boxes.empty());
}

TEST_F(PlatformCore, AHandlerThatThrowsDropsTheKeyAndIsReported)
{
    const TFilteredChar Result =
        FilterTypedChar(U'1', [](char&) { throw EConvertError("kaputt"); });
    // Failed tells this case from a handler that dropped the key on purpose: both give a character
    // of 0, but only this one comes with a report.
    EXPECT_TRUE(Result.Failed);
    EXPECT_EQ(Result.Char, 0u);
    ASSERT_EQ(Fake::State().Boxes.size(), 1u);
    // The full stop comes from the rule for error reports, so the filter reports in the same way
    // as other failures.
    EXPECT_EQ(Fake::State().Boxes[0].Box.Lines, std::vector<std::string> {"kaputt."});
}

// --- The form's keys, Tab and default button ---

// A form like the program's: a field, four buttons (the first the default one), a second field.
enum { Field, Evaluate, Again, Info, Close, Output, Panel };

// Builds the form's state with the given control focused; -1 means that the form itself has the
// focus. Passing false disables the default button, which lets the tests see what Enter and Tab do
// without it.
TFormState Window(int Focused, bool EvaluateEnabled = true)
{
    auto Button = [](char32_t Key, bool Enabled = true, bool Default = false) {
        return TControlInfo {TControlRole::Button, Enabled, true, true, Default, Key};
    };
    const TControlInfo Edit {TControlRole::Edit, true, true, true, false, 0};
    TFormState State;
    // The order must match the enum above, since its values serve as indexes into Controls and as
    // the expected targets. The last entry, Panel, is a default TControlInfo that the tests treat
    // as being outside the Tab order.
    State.Controls = {Edit, Button(U'A', EvaluateEnabled, true), Button(U'E'), Button(U'I'),
        Button(U'S'), Edit, TControlInfo {}};
    State.Focused = Focused;
    return State;
}

TEST(DialogKeys, WhatTheFormDoesWithAKeyBeforeTheFocusedControl)
{
    using K = TKeyAction;
    struct Case {
        const char* Name;
        TFormState Form;
        TKeyStroke Key;
        TKeyAction::TKind Kind;
        int Target;
    };
    // Enter belongs to a focused button first and to the default button otherwise; with the
    // default disabled, a field gets the key but the form swallows it. A letter without Alt clicks
    // only while no edit has the focus, or typing would set off buttons. With Alt, a letter or
    // digit that finds no enabled button is swallowed, while a sign or umlaut, having no key
    // letter, passes. Tab follows the order of Controls and wraps at both ends: from Output (5) it
    // goes to Field (0), backwards the other way.
    const Case Cases[] = {
        {"enter in the field clicks the default", Window(Field), Stroke(TKeyCode::Return), K::Click,
            Evaluate},
        {"enter in the field with the default disabled is typed", Window(Field, false),
            Stroke(TKeyCode::Return), K::Pass, -1},
        {"enter on a button clicks it", Window(Info), Stroke(TKeyCode::Return), K::Click, Info},
        {"enter on the form clicks nothing", Window(-1, false), Stroke(TKeyCode::Return),
            K::Swallow, -1},
        {"enter in the output clicks the default", Window(Output), Stroke(TKeyCode::Return),
            K::Click, Evaluate},
        {"alt+letter clicks from the field", Window(Field), WithAlt(Letter('E')), K::Click, Again},
        {"alt+letter of a disabled button is swallowed", Window(Field, false), WithAlt(Letter('A')),
            K::Swallow, -1},
        {"alt+letter without a button is swallowed", Window(Field), WithAlt(Letter('X')),
            K::Swallow, -1},
        {"alt+digit without a button is swallowed", Window(Field), WithAlt(Letter('4')), K::Swallow,
            -1},
        {"alt with the key A on a russian layout clicks", Window(Field),
            WithAlt(OnKey(U'\u0444', 'A')), K::Click, Evaluate},
        {"alt+umlaut passes to the field, which types nothing", Window(Field),
            WithAlt(OnKey(U'\u00e4', 0)), K::Pass, -1},
        {"alt+minus passes to the field, which types nothing", Window(Field),
            WithAlt(OnKey(U'-', 0)), K::Pass, -1},
        {"alt+enter passes", Window(Field), WithAlt(Stroke(TKeyCode::Return)), K::Pass, -1},
        {"letter alone in the field is typed", Window(Field), Letter('S'), K::Pass, -1},
        {"letter alone on a button clicks", Window(Again), Letter('I'), K::Click, Info},
        {"shifted letter on a button clicks", Window(Again), WithShift(Letter('S')), K::Click,
            Close},
        {"letter alone on the form clicks", Window(-1, false), Letter('E'), K::Click, Again},
        {"letter of another script on a button clicks by its place", Window(Again),
            OnKey(U'\u0443', 'E'), K::Click, Again},
        {"letter alone for a disabled button passes", Window(-1, false), Letter('A'), K::Pass, -1},
        {"ctrl+letter passes", Window(Again), WithCtrl(Letter('S')), K::Pass, -1},
        {"escape passes", Window(Field), Stroke(TKeyCode::Escape), K::Pass, -1},
        {"tab moves on", Window(Field), Stroke(TKeyCode::Tab), K::Focus, Evaluate},
        {"tab skips the disabled default", Window(Field, false), Stroke(TKeyCode::Tab), K::Focus,
            Again},
        {"tab wraps", Window(Output), Stroke(TKeyCode::Tab), K::Focus, Field},
        {"shift+tab wraps back", Window(Field), WithShift(Stroke(TKeyCode::Tab)), K::Focus, Output},
        {"tab from the form goes to the first", Window(-1), Stroke(TKeyCode::Tab), K::Focus, Field},
        {"shift+tab from the form goes to the last", Window(-1), WithShift(Stroke(TKeyCode::Tab)),
            K::Focus, Output},
        {"tab from a control out of the order goes to the first", Window(Panel),
            Stroke(TKeyCode::Tab), K::Focus, Field},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TKeyAction Action = DialogKey(C.Form, C.Key);
        EXPECT_EQ(Action.Kind, C.Kind);
        // Compared for each kind: Pass and Swallow have to carry -1, so that no stale target can
        // be taken for a click.
        EXPECT_EQ(Action.Target, C.Target);
    }
}

TEST(TabStops, HiddenAndDisabledAreSkippedAndANoneLeavesTheFocus)
{
    TFormState Form = Window(Field);
    Form.Controls[Evaluate].Visible = false;
    Form.Controls[Again].Enabled = false;
    // True asks for the next stop forwards. From Field, the hidden Evaluate and the disabled Again
    // are stepped over, which leaves Info.
    EXPECT_EQ(NextTabStop(Form, true), Info);
    EXPECT_EQ(FirstTabStop(Form), Field);
    Form.Controls[Field].Enabled = false;
    // Field has now dropped out as well, and the search from the start meets the same two gaps
    // before Info.
    EXPECT_EQ(FirstTabStop(Form), Info);
    for (TControlInfo& Control : Form.Controls)
        Control.TabStop = false;
    EXPECT_EQ(FirstTabStop(Form), -1);
    // With no stop left, Tab is still swallowed and not passed on, so the focused control never
    // sees it.
    EXPECT_EQ(DialogKey(Form, Stroke(TKeyCode::Tab)).Kind, TKeyAction::Swallow);
}

TEST(DefaultFrame, OnTheButtonEnterWouldClick)
{
    EXPECT_EQ(DefaultFrameButton(Window(Field)), Evaluate);
    EXPECT_EQ(DefaultFrameButton(Window(Output)), Evaluate);
    // A focused button takes the frame from the default one, just as it takes Enter.
    EXPECT_EQ(DefaultFrameButton(Window(Close)), Close);
    // Nothing is framed when the default is disabled, nor in the next case, where the form itself
    // has the focus.
    EXPECT_EQ(DefaultFrameButton(Window(Field, false)), -1);
    EXPECT_EQ(DefaultFrameButton(Window(-1)), -1);
}

// --- Button kinds and faces ---

TEST(ButtonKinds, CaptionsAndClicks)
{
    // The arguments are the present caption, the old kind and the new kind. An empty caption, or
    // one that is still the old kind's own, is replaced; a text set by the program, like
    // "&Auswerten" below, survives the change.
    EXPECT_EQ(CaptionForKind("", bkCustom, bkClose), "&Schlie\u00dfen");
    EXPECT_EQ(CaptionForKind("&Auswerten", bkCustom, bkOK), "&Auswerten");
    EXPECT_EQ(CaptionForKind("OK", bkOK, bkRetry), "&Wiederholen");
    EXPECT_EQ(ClickAction(bkClose, 7), TClickAction::CloseForm);
    // Help without a context number has no page to show, so the button falls back to its click
    // handler. With 7 it shows help.
    EXPECT_EQ(ClickAction(bkHelp, 0), TClickAction::RunHandler);
    EXPECT_EQ(ClickAction(bkHelp, 7), TClickAction::ShowHelp);
    EXPECT_EQ(ClickAction(bkOK, 7), TClickAction::RunHandler);
}

TEST(ButtonFaces, PictureAndCaptionCentredAsAPair)
{
    // Picture (18), gap (4) and caption (60) are centred as one block: (95 - 18 - 4 - 60) / 2 is
    // 6.5, cut to 6. The caption's top is (28 - 15) / 2 = 6, and the focus frame is inset by 4 on
    // both sides, 95 - 8 = 87.
    const TButtonFace Face = ButtonFace(95, 28, 60, 15, true, false, true, {});
    EXPECT_EQ(Face.Glyph.Left, 6);
    EXPECT_EQ(Face.Glyph.Top, 5);
    EXPECT_EQ(Face.Glyph.Width, 18);
    EXPECT_EQ(Face.Caption.Left, 6 + 18 + 4);
    EXPECT_EQ(Face.Caption.Top, 6);
    EXPECT_EQ(Face.Focus.Left, 4);
    EXPECT_EQ(Face.Focus.Width, 87);

    // The second flag is the pushed state, which moves picture and caption by one pixel: left from
    // 6 to 7, top from 6 to 7.
    const TButtonFace Pushed = ButtonFace(95, 28, 60, 15, true, true, true, {});
    EXPECT_EQ(Pushed.Glyph.Left, 7);
    EXPECT_EQ(Pushed.Caption.Top, 7);

    // Without a picture its gap goes too, and the caption is centred alone: (95 - 61) / 2 = 17.
    const TButtonFace Plain = ButtonFace(95, 28, 61, 15, false, false, true, {});
    EXPECT_EQ(Plain.Caption.Left, 17);
    EXPECT_EQ(Plain.Glyph.Width, 0);

    // At 3/2 the picture grows to 27, the gap to 6 and the inset to 6. The block then starts at
    // (143 - 27 - 6 - 90) / 2 = 10 and the caption at 43. The text size is passed in already
    // measured and is not scaled again.
    const TButtonFace Large = ButtonFace(143, 42, 90, 22, true, false, true, {3, 2});
    EXPECT_EQ(Large.Glyph.Width, 27);
    EXPECT_EQ(Large.Caption.Left, (143 - 27 - 6 - 90) / 2 + 27 + 6);
    EXPECT_EQ(Large.Focus.Left, 6);
    EXPECT_FALSE(Large.Engraved);
}

TEST(ButtonFaces, ADisabledCaptionHasItsLightCopyAPixelDownAndRight)
{
    struct Case {
        const char* Name;
        TScale Scale;
        int Offset;
    };
    // The offset is one design pixel, scaled and rounded: 1.5 becomes 2 at 150 %, and 1.25 stays 1
    // at 125 %.
    const Case Cases[] = {{"at 96 dpi", {}, 1}, {"at 150 %", {3, 2}, 2}, {"at 125 %", {5, 4}, 1}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TButtonFace Face = ButtonFace(95, 28, 60, 15, true, false, false, C.Scale);
        EXPECT_TRUE(Face.Engraved);
        EXPECT_EQ(Face.CaptionHighlight.Left, Face.Caption.Left + C.Offset);
        EXPECT_EQ(Face.CaptionHighlight.Top, Face.Caption.Top + C.Offset);
        EXPECT_EQ(Face.CaptionHighlight.Width, Face.Caption.Width);
    }
}

// --- What a screen reader is told ---

TEST(ScreenReader, ShortcutsAndAnnouncements)
{
    // The shortcut names the key as a capital even where the caption has a small letter. Without
    // an access key the text is empty.
    EXPECT_EQ(AccessKeyShortcut("&Auswerten"), "Alt+A");
    EXPECT_EQ(AccessKeyShortcut("&\u00e4ndern"), "Alt+\u00c4");
    EXPECT_EQ(AccessKeyShortcut("A && B"), "");
    // A change is spoken only if the first flag is set, the second is not, and the new text is
    // neither empty nor equal to the old. The cases after this one break one of these conditions
    // at a time.
    EXPECT_TRUE(AnnouncesChange(true, false, "", "Die Zahl ist gerade."));
    EXPECT_FALSE(AnnouncesChange(true, true, "", "Die Zahl ist gerade."));
    EXPECT_FALSE(AnnouncesChange(false, false, "", "42"));
    EXPECT_FALSE(AnnouncesChange(true, false, "Die Zahl ist gerade.", ""));
    EXPECT_FALSE(AnnouncesChange(true, false, "gleich", "gleich"));
}

// --- Scaling ---

TEST(Scaling, OneRatioGeometryRoundedFontsRoundedDown)
{
    // The ratio is 14/13 here, from the text heights, as both resolutions are equal. Fonts are cut
    // so that text does not outgrow the space laid out for it, while geometry goes to the nearest
    // pixel, the same way for negative values.
    const TScale Text = DesignScale(96, 96, 14, 13);
    EXPECT_EQ(Text.ApplyToFont(21), 22); // 22.6
    EXPECT_EQ(Text.Apply(241), 260); // 259.5
    EXPECT_EQ(Text.Apply(-241), -260);
    EXPECT_EQ(Text.Apply(13), 14);

    // A text height of 0 leaves the text ratio out, so only 144/96 = 1.5 counts. The half in 142.5
    // goes up for geometry, whereas the font's 19.5 is cut to 19.
    const TScale Dpi = DesignScale(144, 96, 0, 13);
    EXPECT_EQ(Dpi.Apply(95), 143); // 142.5
    EXPECT_EQ(Dpi.ApplyToFont(13), 19);
    EXPECT_TRUE(DesignScale(96, 96, 13, 13).IsIdentity());

    // Both ratios are multiplied before any rounding: 120/96 * 12/13 is about 1.154.
    const TScale Both = DesignScale(120, 96, 12, 13);
    EXPECT_EQ(Both.Apply(241), 278); // 278.08
    // Ascent and descent are rounded up separately, 10 + 3 = 13; rounding their sum of 11.17 would
    // give 12.
    EXPECT_EQ(TextHeight(9.05, 2.12), 13);
    EXPECT_EQ(TextHeight(9.0, 3.0), 12);
}

TEST(Scaling, OnATouchScreenTheSmallestTargetTakesAFingerAsFarAsTheWidthAllows)
{
    struct TCase {
        const char* What;
        int TextHeight, ScreenWidth, Expected;
    } const Cases[] = {
        // 28 * 150 / 96 = 43.75, rounded to 44; at 149, 43.46.
        {"a wide screen: the fewest pixels per inch for 44", 13, 800, 150},
        {"exactly wide enough for that", 13, 377, 150},
        // 241 * 149 / 96 = 374.05, at 150 376.6.
        {"a phone 375 wide: the most that fit", 13, 375, 149},
        {"320 wide", 13, 320, 127},
        {"narrower than the design: smaller than it", 13, 200, 79},
        // A larger text height grows everything by its ratio too: 28 * 122 / 96 * 16 / 13 = 43.8.
        {"a text of 16 instead of 13", 16, 800, 122},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const int PixelsPerInch =
            TouchPixelsPerInch(96, Case.TextHeight, 13, 241, 28, Case.ScreenWidth);
        EXPECT_EQ(PixelsPerInch, Case.Expected);
        const TScale Scale = DesignScale(PixelsPerInch, 96, Case.TextHeight, 13);
        // The width is checked after rounding, as it will be used: at 150 the design's 241 becomes
        // 376.56, rounded to 377, which fits a screen of 377 exactly but not one of 375.
        EXPECT_LE(Scale.Apply(241), Case.ScreenWidth);
    }
}

// --- Boxes and the error report ---

TEST_F(PlatformCore, MessageDlgShowsTheTitledBoxAndReturnsOnceDismissed)
{
    EXPECT_FALSE(ModalBoxShown());
    // A carriage return separates the lines of a box. Two in a row, as in the next call, keep an
    // empty line between them.
    EXPECT_EQ(MessageDlg("Erste Zeile.\rZweite Zeile.", mtError, {mbOK}, 0), mrOk);
    MessageDlg("Eine.\r\rDrei.", mtInformation, {mbOK}, 0);
    ASSERT_EQ(Fake::State().Boxes.size(), 2u);
    EXPECT_EQ(Fake::State().Boxes[0].Box.Title, "Fehler");
    EXPECT_EQ(Fake::State().Boxes[0].Box.Icon, biError);
    EXPECT_EQ(Fake::State().Boxes[0].Box.Lines,
        (std::vector<std::string> {"Erste Zeile.", "Zweite Zeile."}));
    // The fake noted this while the box was up. Together with the checks before and after, it
    // shows that the modal state covers the box and no more.
    EXPECT_TRUE(Fake::State().Boxes[0].ModalWhileShown);
    EXPECT_EQ(Fake::State().Boxes[1].Box.Title, "Informationen");
    EXPECT_EQ(Fake::State().Boxes[1].Box.Icon, biInformation);
    EXPECT_EQ(Fake::State().Boxes[1].Box.Lines, (std::vector<std::string> {"Eine.", "", "Drei."}));
    EXPECT_FALSE(ModalBoxShown());
    // The limit is half the width of the area, 1024 / 2; the height does not enter into it.
    EXPECT_EQ(MessageTextWidthLimit({0, 0, 1024, 738}), 512);
}

TEST(MessageBoxes, ThePartsAreLaidOutFromTheMeasuredText)
{
    struct Case {
        const char* Name;
        TScale Scale;
        int TextWidth, TextHeight;
        TBoxLayout Layout;
    };
    // Rectangles are left, top, width and height. Text starts at 16 + 32 + 16 = 64 and is centred
    // on the icon until it is the taller of the two: 16 + (32 - 15) / 2 = 24. In the first case
    // text needs only 64 + 20 + 16 = 100, so the button's 16 + 75 + 16 = 107 decides. The button
    // sits 16 below the taller part, with 12 under it: 64 + 23 + 12 = 99.
    const Case Cases[] = {
        {"one short line: the button sets the width", {}, 20, 15,
            {{16, 16, 32, 32}, {64, 24, 20, 15}, {16, 64, 75, 23}, 107, 99}},
        {"two lines beside the icon", {}, 300, 30,
            {{16, 16, 32, 32}, {64, 17, 300, 30}, {152, 64, 75, 23}, 380, 99}},
        {"ten lines: taller than the icon", {}, 330, 150,
            {{16, 16, 32, 32}, {64, 16, 330, 150}, {167, 182, 75, 23}, 410, 217}},
        {"at 150 %", {3, 2}, 300, 45,
            {{24, 24, 48, 48}, {96, 25, 300, 45}, {153, 96, 113, 35}, 420, 149}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TMessageBox Box;
        // The measured text is given in real pixels, so the scale applies to icon, margins and
        // button only: at 150 % the button's 75 by 23 becomes 113 by 35.
        Box.Scale = C.Scale;
        const TBoxLayout Layout = Box.Layout(C.TextWidth, C.TextHeight);
        EXPECT_EQ(Layout.Icon, C.Layout.Icon);
        EXPECT_EQ(Layout.Text, C.Layout.Text);
        EXPECT_EQ(Layout.Button, C.Layout.Button);
        EXPECT_EQ(Layout.Width, C.Layout.Width);
        EXPECT_EQ(Layout.Height, C.Layout.Height);
    }
    EXPECT_EQ(TMessageBox {}.Button, "OK");
}

TEST(Frames, AWindowIsCentredInTheWorkAreaFrameIncluded)
{
    struct Case {
        const char* Name;
        TRect WorkArea;
        TFrameExtents Frame;
        TRect Centred;
    };
    // The frame adds 4 + 4 to the width and 24 + 4 to the height, so 241 by 378 becomes 249 by
    // 406, and (1000 - 249) / 2 = 375. The work area's own origin is added: 30 + (770 - 406) / 2 =
    // 212. A window that does not fit keeps its size and starts at the area's corner, so that its
    // title bar stays in reach.
    const Case Cases[] = {
        {"no frame", {0, 0, 1000, 800}, {}, {379, 211, 241, 378}},
        {"a frame", {0, 0, 1000, 800}, {4, 24, 4, 4}, {375, 197, 249, 406}},
        {"a panel at the top", {0, 30, 1000, 770}, {4, 24, 4, 4}, {375, 212, 249, 406}},
        {"larger than the work area", {0, 0, 200, 300}, {4, 24, 4, 4}, {0, 0, 249, 406}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(CentredFrame(C.WorkArea, 241, 378, C.Frame), C.Centred);
    }
}

TEST_F(PlatformCore, AnExceptionFromAHandlerIsReportedUnderTheApplicationTitle)
{
    // Derived from the fake's executable path by the rule for titles: the directory goes and the
    // capital Z becomes small.
    EXPECT_EQ(Application->Title(), "pzarvel");
    EXPECT_FALSE(Dispatch([] { StrToInt(""); }));
    EXPECT_FALSE(Dispatch([] { throw std::logic_error("logic"); }));
    // A thrown int carries no message, yet it must be caught too; its box has one empty line, and
    // no full stop is added.
    EXPECT_FALSE(Dispatch([] { throw 42; }));
    // A handler that returns normally gives true and adds no box, which the count of three below
    // confirms.
    EXPECT_TRUE(Dispatch([] {}));
    ASSERT_EQ(Fake::State().Boxes.size(), 3u);
    EXPECT_EQ(Fake::State().Boxes[0].Box.Title, "pzarvel");
    EXPECT_EQ(Fake::State().Boxes[0].Box.Icon, biError);
    EXPECT_EQ(Fake::State().Boxes[0].Box.Lines,
        std::vector<std::string> {"'' ist kein g\u00fcltiger Integerwert."});
    EXPECT_EQ(Fake::State().Boxes[1].Box.Lines, std::vector<std::string> {"logic."});
    EXPECT_EQ(Fake::State().Boxes[2].Box.Lines, std::vector<std::string> {""});
}

TEST_F(PlatformCore, ABoxThatFailsIsReportedAndAFailingReportEndsThere)
{
    // The handler's own box is recorded and then throws; Dispatch catches that and shows a report,
    // which succeeds because the count is used up. That makes two boxes.
    Fake::State().BoxFailuresLeft = 1;
    EXPECT_FALSE(Dispatch([] { MessageDlg("Info", mtInformation, {mbOK}, 0); }));
    ASSERT_EQ(Fake::State().Boxes.size(), 2u);
    EXPECT_EQ(Fake::State().Boxes[1].Box.Lines, std::vector<std::string> {"no box today."});
    // The modal state has to end even when a box leaves by an exception, or the program would go
    // on believing that one is open.
    EXPECT_FALSE(ModalBoxShown());

    Fake::State().Boxes.clear();
    // Far more failures than there can be attempts, so the report fails as well. A report that
    // reported its own failure would keep going until the count ran out; the bound of three below
    // rules that out.
    Fake::State().BoxFailuresLeft = 1000;
    EXPECT_FALSE(Dispatch([] { MessageDlg("Info", mtInformation, {mbOK}, 0); }));
    EXPECT_LE(Fake::State().Boxes.size(), 3u);
    EXPECT_FALSE(ModalBoxShown());
}

} // namespace
