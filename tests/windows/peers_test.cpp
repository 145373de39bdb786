// The Win32 peers as the system sees them: the native windows the core's controls make, what a
// change of a control does to its window, and the messages of the system that reach the core
// (characters, clicks, focus, keys, close, the box). Runs under wine on an X server of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/Scaling.h"
#include "platform/StdCtrls.h"
#include "platform/win32/FormWindow.h"

namespace {

class TTestForm : public TForm {
public:
    void Clicked(TObject*) { ++Clicks; }
    // Takes note of every byte and types "Œ" (0x8C) for "a".
    void KeyPressed(TObject*, char& Key)
    {
        Keys.push_back(Key);
        if (Key == 'a')
            Key = '\x8C';
    }

    int Clicks = 0;
    std::string Keys;
};

// Runs what the system has queued, each key through the form first as the program's loop does.
void Pump()
{
    MSG Msg;
    while (PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE))
        if (!TFormWindow::FormKey(Msg)) {
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
        }
}

// Where a window lies in its form's client area.
TRect PlaceOf(HWND Window)
{
    RECT R;
    GetWindowRect(Window, &R);
    MapWindowPoints(HWND_DESKTOP, GetParent(Window), reinterpret_cast<POINT*>(&R), 2);
    return {R.left, R.top, R.right - R.left, R.bottom - R.top};
}

std::string ClassOf(HWND Window)
{
    wchar_t Name[64] = {};
    GetClassNameW(Window, Name, 64);
    return Utf8(Name);
}

class Peers : public testing::Test {
protected:
    void SetUp() override
    {
        Backend::Start();
        Form = std::make_unique<TTestForm>();
        Form->SetCaption("Peers");
        Form->SetClientSize(241, 378);
        Group = new TGroupBox(Form.get());
        Group->SetBounds(8, 120, 225, 78);
        Group->SetCaption("Eingabe");
        Edit = new TEdit(Form.get());
        Edit->SetParent(Group);
        Edit->SetBounds(152, 41, 65, 24);
        Edit->SetMaxLength(3);
        Edit->SetText("0");
        Edit->OnKeyPress = TKeyPressEvent::Of<&TTestForm::KeyPressed>(Form.get());
        Ok = new TBitBtn(Form.get());
        Ok->SetBounds(8, 300, 95, 28);
        Ok->SetKind(bkOK);
        Ok->OnClick = TNotifyEvent::Of<&TTestForm::Clicked>(Form.get());
        Other = new TBitBtn(Form.get());
        Other->SetBounds(112, 300, 95, 28);
        Other->SetCaption("&Weiter");
        Form->SetTabOrder({Edit, Ok, Other});
        Form->Loaded();
        ASSERT_TRUE(Form->FormScale().IsIdentity()) << "the prefix is not at 96 pixels per inch";
    }

    void ShowForm() const
    {
        Form->Show();
        Pump();
    }

    std::unique_ptr<TTestForm> Form;
    TGroupBox* Group = nullptr;
    TEdit* Edit = nullptr;
    TBitBtn* Ok = nullptr;
    TBitBtn* Other = nullptr;
};

TEST_F(Peers, EachControlIsANativeChildOfItsFormsWindowWhereItsValuesSay)
{
    HWND Top = WindowOf(*Form);
    ASSERT_NE(Top, nullptr);
    EXPECT_EQ(WindowText(Top), "Peers");
    RECT Client;
    GetClientRect(Top, &Client);
    EXPECT_EQ(Client.right, 241);
    EXPECT_EQ(Client.bottom, 378);

    struct Case {
        const TControl* Control;
        const char* Class;
        TRect Place;
        const char* Text;
        int Id;
    };
    // Placed on the group box, the field lies at the box's place plus its own.
    const Case Cases[] = {
        {Group, "Button", {8, 120, 225, 78}, "Eingabe", 101},
        {Edit, "Edit", {160, 161, 65, 24}, "0", 102},
        {Ok, "Button", {8, 300, 95, 28}, "OK", 103},
        {Other, "Button", {112, 300, 95, 28}, "&Weiter", 104},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text);
        HWND Window = WindowOf(*C.Control);
        ASSERT_NE(Window, nullptr);
        EXPECT_EQ(GetParent(Window), Top);
        EXPECT_EQ(ClassOf(Window), C.Class);
        EXPECT_EQ(PlaceOf(Window), C.Place);
        EXPECT_EQ(WindowText(Window), C.Text);
        EXPECT_EQ(GetDlgCtrlID(Window), C.Id);
    }
    EXPECT_EQ(SendMessageW(WindowOf(*Edit), EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(Peers, ChangesOfAControlReachItsWindow)
{
    HWND Field = WindowOf(*Edit);
    HWND Button = WindowOf(*Other);
    auto ReadOnly = [&] { return (GetWindowLongW(Field, GWL_STYLE) & ES_READONLY) != 0; };
    EXPECT_FALSE(ReadOnly());
    Edit->SetReadOnly(true);
    EXPECT_TRUE(ReadOnly());
    Other->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Button));
    Other->SetCaption("&Nochmal");
    EXPECT_EQ(WindowText(Button), "&Nochmal");
    Other->SetVisible(false);
    EXPECT_FALSE(GetWindowLongW(Button, GWL_STYLE) & WS_VISIBLE);
    Other->SetBounds(100, 310, 90, 30);
    EXPECT_EQ(PlaceOf(Button), (TRect {100, 310, 90, 30}));
}

TEST_F(Peers, TheFieldHoldsItsTextInUtf8AndSelectsAll)
{
    Edit->SetText("Gr\u00fc\u00dfe");
    EXPECT_EQ(WindowText(WindowOf(*Edit)), "Gr\u00fc\u00dfe");
    EXPECT_EQ(Edit->Text(), "Gr\u00fc\u00dfe");
    Edit->EditPeer()->SelectAll();
    DWORD Start = 1, End = 0;
    SendMessageW(WindowOf(*Edit), EM_GETSEL, WPARAM(&Start), LPARAM(&End));
    EXPECT_EQ(Start, 0U);
    EXPECT_EQ(End, 5U);
}

TEST_F(Peers, EveryCharacterOnItsWayInAsksTheControl)
{
    struct Case {
        const char* What;
        std::vector<wchar_t> Chars;
        const char* Handled;
        const char* Typed;
    };
    const Case Cases[] = {
        {"a digit is typed", {L'7'}, "7", "7"},
        {"a replacement is typed as its character", {L'a'}, "a", "\u0152"},
        {"U+0080 reaches neither handler nor field", {0x0080}, "", ""},
        {"a character the code page lacks reaches neither", {0x4E2D}, "", ""},
        {"nor does one beyond the basic plane", {0xD83D, 0xDE00}, "", ""},
        {"Œ reaches the handler as 0x8C", {0x0152}, "\x8C", "\u0152"},
    };
    HWND Field = WindowOf(*Edit);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Edit->SetText("");
        Form->Keys.clear();
        for (const wchar_t Char : C.Chars)
            SendMessageW(Field, WM_CHAR, Char, 1);
        EXPECT_EQ(Form->Keys, C.Handled);
        EXPECT_EQ(Edit->Text(), C.Typed);
    }
}

// Ctrl with a key, as the keyboard gives them to the focused window.
void PressWithCtrl(WORD Key)
{
    INPUT Inputs[4] = {};
    const WORD Keys[4] = {VK_CONTROL, Key, Key, VK_CONTROL};
    for (size_t I = 0; I < 4; ++I) {
        Inputs[I].type = INPUT_KEYBOARD;
        Inputs[I].ki.wVk = Keys[I];
        Inputs[I].ki.dwFlags = I < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, Inputs, sizeof(INPUT));
    Pump();
}

// A key that carries text reaches the native field only as its character, which the field then
// carries out as the core says: the kept 1 of Ctrl+A selects all (a field whose handler drops it
// selects nothing), the kept 8 of Ctrl+H deletes as Backspace.
TEST_F(Peers, AKeyWithTextReachesTheNativeFieldOnlyAsItsCharacter)
{
    struct Case {
        const char* What;
        const char* Text;
        DWORD Start, End, SelectedStart, SelectedEnd;
        WORD Key;
        bool ReadOnly;
    };
    const Case Cases[] = {
        {"Ctrl+A selects all", "42", 2, 2, 0, 2, 'A', false},
        {"Ctrl+A selects all in a locked field", "42", 1, 1, 0, 2, 'A', true},
        {"Ctrl+H deletes the character before the caret", "4", 2, 2, 1, 1, 'H', false},
        {"Ctrl+H deletes the selection", "2", 0, 1, 0, 0, 'H', false},
        {"Ctrl+H at the start deletes nothing", "42", 0, 0, 0, 0, 'H', false},
        {"Ctrl+H in a locked field deletes nothing", "42", 2, 2, 2, 2, 'H', true},
    };
    ShowForm();
    HWND Field = WindowOf(*Edit);
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        Edit->SetText("42");
        Edit->SetReadOnly(C.ReadOnly);
        SendMessageW(Field, EM_SETSEL, C.Start, C.End);
        PressWithCtrl(C.Key);
        EXPECT_EQ(Edit->Text(), C.Text);
        DWORD Start = 0, End = 0;
        SendMessageW(Field, EM_GETSEL, WPARAM(&Start), LPARAM(&End));
        EXPECT_EQ(Start, C.SelectedStart);
        EXPECT_EQ(End, C.SelectedEnd);
    }
}

TEST_F(Peers, AClickOfTheNativeButtonClicksTheControl)
{
    SendMessageW(WindowOf(*Ok), BM_CLICK, 0, 0);
    EXPECT_EQ(Form->Clicks, 1);
}

TEST_F(Peers, FocusAndKeysGoThroughTheForm)
{
    ShowForm();
    EXPECT_EQ(GetFocus(), WindowOf(*Edit)) << "the first tab stop has the focus once shown";
    EXPECT_EQ(Form->ActiveControl(), Edit);

    // As the mouse gives the focus: the core hears of it from the window.
    SetFocus(WindowOf(*Other));
    EXPECT_EQ(Form->ActiveControl(), Other);

    // Tab from the last stop wraps to the first; the key never reaches the button.
    PostMessageW(WindowOf(*Other), WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_EQ(GetFocus(), WindowOf(*Edit));
    EXPECT_EQ(Form->ActiveControl(), Edit);

    // Enter in the field clicks the default button.
    PostMessageW(WindowOf(*Edit), WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    EXPECT_EQ(Form->Clicks, 1);

    // The focused button disabled, the focus rests on the form's own window.
    SetFocus(WindowOf(*Ok));
    Ok->SetEnabled(false);
    EXPECT_EQ(GetFocus(), WindowOf(*Form));
    EXPECT_EQ(Form->ActiveControl(), nullptr);
}

// The box's window is owned by the form's, which takes no input and refuses to close while it is
// shown, and shows its parts where the platform lays them out; then it is dismissed as Enter
// would.
TEST_F(Peers, TheBoxIsOwnedByItsFormWhichWaitsForIt)
{
    ShowForm();
    static HWND Top;
    static bool Owned, Disabled, StillThere;
    // The box's parts in its client area: the icon, the text and OK, and the client's size.
    static RECT Parts[4];
    Top = WindowOf(*Form);
    Owned = Disabled = StillThere = false;
    SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR Timer, DWORD) {
        HWND Box = GetActiveWindow();
        if (!Box || Box == Top)
            return;
        KillTimer(nullptr, Timer);
        const int Ids[] = {20, 0xFFFF, IDOK};
        for (size_t I = 0; I < 3; ++I) {
            GetWindowRect(GetDlgItem(Box, Ids[I]), &Parts[I]);
            MapWindowPoints(nullptr, Box, reinterpret_cast<POINT*>(&Parts[I]), 2);
        }
        GetClientRect(Box, &Parts[3]);
        Owned = GetWindow(Box, GW_OWNER) == Top;
        Disabled = !IsWindowEnabled(Top);
        SendMessageW(Top, WM_CLOSE, 0, 0);
        StillThere = IsWindow(Top);
        SendMessageW(Box, WM_COMMAND, IDOK, 0);
    });
    TMessageBox Box = MessageBoxFor("Titel", "Zeile 1\rZeile 2", biInformation);
    RunMessageBox(Box, Form.get());
    EXPECT_TRUE(Owned);
    EXPECT_TRUE(Disabled);
    EXPECT_TRUE(StillThere);
    EXPECT_TRUE(IsWindowEnabled(Top));
    // Laid out as the platform says for the text as measured, at the screen's pixels per inch.
    const RECT& Text = Parts[1];
    Box.Scale = DesignScale(Backend::Screen().PixelsPerInch, 96, 0, 0);
    const TBoxLayout Layout = Box.Layout(Text.right - Text.left, Text.bottom - Text.top);
    const auto Same = [](const RECT& R, const TRect& L) {
        return R.left == L.Left && R.top == L.Top && R.right - R.left == L.Width &&
            R.bottom - R.top == L.Height;
    };
    EXPECT_TRUE(Same(Parts[0], Layout.Icon));
    EXPECT_TRUE(Same(Parts[1], Layout.Text));
    EXPECT_TRUE(Same(Parts[2], Layout.Button));
    EXPECT_TRUE(Same(Parts[3], {0, 0, Layout.Width, Layout.Height}));
}

TEST_F(Peers, ClosedItsWindowsGoOnceAndTheFormIsFreedAfter)
{
    ShowForm();
    HWND Top = WindowOf(*Form);
    HWND Field = WindowOf(*Edit);
    SendMessageW(Top, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(Top));
    EXPECT_FALSE(IsWindow(Field));
    EXPECT_EQ(WindowOf(*Edit), nullptr);
    Form.reset();
}

TEST_F(Peers, FreedWithItsWindowsOpenTheFormTakesThemAway)
{
    ShowForm();
    HWND Top = WindowOf(*Form);
    HWND Field = WindowOf(*Edit);
    Form.reset();
    Pump();
    EXPECT_FALSE(IsWindow(Field));
    EXPECT_FALSE(IsWindow(Top));
}

} // namespace
