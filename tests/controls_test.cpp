// The controls as objects of the core, on the tests' recording back end: what their peers are
// told, and how the form answers the user's keys, clicks, focus and close requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "platform/Buttons.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/StdCtrls.h"

namespace {

TKeyStroke Key(TKeyCode Code)
{
    TKeyStroke Stroke;
    Stroke.Code = Code;
    return Stroke;
}

// A letter or digit key of a US layout.
TKeyStroke Key(char Char)
{
    TKeyStroke Stroke;
    Stroke.Char = char32_t(Char);
    Stroke.Place = Char;
    return Stroke;
}

TKeyStroke Alt(char Letter)
{
    TKeyStroke Stroke = Key(Letter);
    Stroke.Alt = true;
    return Stroke;
}

// A form of the program's kind: a field and a default button in a group box, and three buttons
// of other kinds; the tab order leaves the panel out.
class TTestForm : public TForm {
public:
    TTestForm()
    {
        SetName("Form");
        SetClientSize(200, 100);
        SetFont(TFont("Arial", 10, 0));
        Panel = Make<TPanel>("Panel", 8, 8, 180, 20);
        Panel->SetCaption("Titel");
        Group = Make<TGroupBox>("Group", 8, 30, 180, 40);
        Group->SetHelpContext(7);
        Hint = Make<TLabel>("Hint", 4, 4, 50, 10);
        Hint->SetParent(Group);
        Hint->SetCaption("Wert:");
        Field = Make<TEdit>("Field", 60, 4, 50, 20);
        Field->SetParent(Group);
        Field->SetText("0");
        Field->OnKeyPress = TKeyPressEvent::Of<&TTestForm::FieldKeyPress>(this);
        Evaluate = Make<TBitBtn>("Evaluate", 8, 72, 40, 20);
        Evaluate->SetKind(bkOK);
        Evaluate->SetCaption("&Auswerten");
        Evaluate->OnClick = TNotifyEvent::Of<&TTestForm::EvaluateClick>(this);
        Help = Make<TBitBtn>("Help", 50, 72, 40, 20);
        Help->SetParent(Group);
        Help->SetKind(bkHelp);
        Help->SetCaption("&Hilfe");
        Help->OnClick = TNotifyEvent::Of<&TTestForm::EvaluateClick>(this);
        Closer = Make<TBitBtn>("Closer", 100, 72, 40, 20);
        Closer->SetKind(bkClose);
        SetTabOrder({Field, Evaluate, Closer});
    }

    void EvaluateClick(TObject* Sender) { Clicks.push_back(static_cast<TControl*>(Sender)); }
    void FieldKeyPress(TObject*, char& Key)
    {
        Offered.push_back(Key);
        if (Key == 'x')
            Key = 0;
    }

    template <class TClass> TClass* Make(const char* Name, int L, int T, int W, int H)
    {
        auto* Control = new TClass(this);
        Control->SetName(Name);
        Control->SetBounds(L, T, W, H);
        Control->SetFont(TFont("Arial", 13, 0));
        return Control;
    }

    TPanel* Panel;
    TGroupBox* Group;
    TLabel* Hint;
    TEdit* Field;
    TBitBtn* Evaluate;
    TBitBtn* Help;
    TBitBtn* Closer;
    std::vector<TControl*> Clicks;
    std::string Offered;
};

class Controls : public testing::Test {
protected:
    void SetUp() override { Fake::Reset(); }
    void TearDown() override { Fake::Reset(); }

    // The form as Application->CreateForm makes it: loaded, then shown and activated.
    TTestForm& Shown()
    {
        Form.Loaded();
        Form.Show();
        Fake::State().Updates.clear();
        return Form;
    }

    bool Updated(const std::string& Entry) const
    {
        const auto& Updates = Fake::State().Updates;
        return std::find(Updates.begin(), Updates.end(), Entry) != Updates.end();
    }

    TTestForm Form;
};

TEST_F(Controls, PeersComeWithTheFormAndAreToldOfEveryLaterChange)
{
    EXPECT_EQ(Form.Field->Peer(), nullptr);
    EXPECT_EQ(Form.Field->Text(), "0");
    Form.Loaded();
    for (const auto& Control : Form.Components())
        EXPECT_NE(Control->Peer(), nullptr) << Control->Name();
    EXPECT_EQ(Fake::EditText(*Form.Field).Text, "0");

    Fake::State().Updates.clear();
    Form.Panel->SetCaption("Neu");
    Form.Evaluate->SetEnabled(false);
    Form.Field->SetReadOnly(true);
    Form.Hint->SetVisible(false);
    EXPECT_TRUE(Updated("Panel:Caption"));
    EXPECT_TRUE(Updated("Evaluate:Enabled"));
    EXPECT_TRUE(Updated("Evaluate:DefaultFrame"));
    EXPECT_TRUE(Updated("Field:ReadOnly"));
    EXPECT_TRUE(Updated("Hint:Visible"));
}

TEST_F(Controls, TheFormScalesByThePixelsPerInchAndTheTextHeight)
{
    struct Case {
        const char* Name;
        int PixelsPerInch;
        double Ascent;
        TRect Field;
        int FontHeight;
    };
    // The design's text height is 13, the fake font's 10 + 3, or 11 + 3 with an ascent of 10.2.
    const Case Cases[] = {
        {"as designed", 96, 10.0, {60, 4, 50, 20}, 13},
        {"one and a half", 144, 10.0, {90, 6, 75, 30}, 19},
        {"a taller text", 96, 10.2, {65, 4, 54, 22}, 14},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Fake::Reset();
        Fake::State().PixelsPerInch = C.PixelsPerInch;
        Fake::State().Ascent = C.Ascent;
        Fake::State().Descent = 2.4;
        TTestForm Scaled;
        Scaled.Loaded();
        EXPECT_EQ(Scaled.Field->BoundsRect(), C.Field);
        EXPECT_EQ(Scaled.Field->ShownFont().Height, C.FontHeight);
    }
}

TEST_F(Controls, OnATouchScreenTheSmallestButtonDecidesAsFarAsTheWidthAllows)
{
    Form.Evaluate->SetBounds(8, 72, 40, 30);
    // The smallest button, 20 high: 20 * 209 / 96 = 43.5, rounded to 44.
    EXPECT_EQ(Form.TouchPixelsPerInch(1000), 209);
    // The form, 200 wide, fits 300 at 144.
    EXPECT_EQ(Form.TouchPixelsPerInch(300), 144);
}

TEST_F(Controls, ALabelThatSizesItselfFollowsItsText)
{
    Form.Loaded();
    // Five characters of 7 pixels, one line of 16.
    EXPECT_EQ(Form.Hint->BoundsRect(), (TRect {4, 4, 35, 16}));
    Form.Hint->SetWordWrap(true);
    Form.Hint->SetCaption("Ein langer Text, der umbricht");
    EXPECT_EQ(Form.Hint->BoundsRect(), (TRect {4, 4, 50, 5 * 16}));
    Form.Hint->SetAutoSize(false);
    EXPECT_EQ(Form.Hint->BoundsRect(), (TRect {4, 4, 50, 10}));
}

TEST_F(Controls, TheFirstActivationFocusesTheFirstTabStopWithItsTextSelected)
{
    Shown();
    EXPECT_EQ(Form.ActiveControl(), Form.Field);
    EXPECT_EQ(Fake::State().NativeFocus, "Field");
    EXPECT_TRUE(Fake::EditText(*Form.Field).SelectedAll);

    // Activated again, the focus goes back where it was.
    Form.FocusChanged(Form.Closer);
    Fake::State().NativeFocus.clear();
    Form.Activated();
    EXPECT_EQ(Form.ActiveControl(), Form.Closer);
    EXPECT_EQ(Fake::State().NativeFocus, "Closer");
    Form.FocusSelf();
    Fake::State().NativeFocus.clear();
    Form.Activated();
    EXPECT_EQ(Fake::State().NativeFocus, "Form");
}

TEST_F(Controls, KeysMoveTheFocusAndClickButtonsThroughTheForm)
{
    Shown();
    EXPECT_FALSE(Form.KeyDown(Key('4')));
    EXPECT_TRUE(Form.KeyDown(Key(TKeyCode::Tab)));
    EXPECT_EQ(Form.ActiveControl(), Form.Evaluate);
    EXPECT_EQ(Fake::State().NativeFocus, "Evaluate");
    EXPECT_TRUE(Updated("Closer:DefaultFrame"));

    Form.Group->SetHelpContext(0);
    Form.FocusChanged(Form.Field);
    EXPECT_TRUE(Form.KeyDown(Key(TKeyCode::Return)));
    EXPECT_TRUE(Form.KeyDown(Alt('H')));
    ASSERT_EQ(Form.Clicks.size(), 2u);
    EXPECT_EQ(Form.Clicks[0], Form.Evaluate);
    EXPECT_EQ(Form.Clicks[1], Form.Help);
}

TEST_F(Controls, TheDefaultFrameIsOnTheButtonEnterWouldClick)
{
    Shown();
    EXPECT_TRUE(Form.Evaluate->ShowsDefaultFrame());
    Form.FocusChanged(Form.Closer);
    EXPECT_FALSE(Form.Evaluate->ShowsDefaultFrame());
    EXPECT_TRUE(Form.Closer->ShowsDefaultFrame());
    Form.FocusChanged(nullptr);
    EXPECT_FALSE(Form.Evaluate->ShowsDefaultFrame());
}

TEST_F(Controls, DisablingTheFocusedButtonLeavesTheFocusOnTheForm)
{
    Shown();
    Form.FocusControl(*Form.Evaluate);
    Form.Evaluate->SetEnabled(false);
    EXPECT_EQ(Form.ActiveControl(), nullptr);
    EXPECT_EQ(Fake::State().NativeFocus, "Form");
    // With the focus on the form Enter clicks nothing, and a letter alone clicks its button.
    Form.KeyDown(Key(TKeyCode::Return));
    EXPECT_TRUE(Form.Clicks.empty());
    EXPECT_TRUE(Form.KeyDown(Key('S')));
    EXPECT_TRUE(Updated("Form:Closed"));
}

TEST_F(Controls, HidingTheFocusedControlOrItsGroupBoxLeavesTheFocusOnTheForm)
{
    Shown();
    Form.FocusControl(*Form.Closer);
    Form.Closer->SetVisible(false);
    EXPECT_EQ(Form.ActiveControl(), nullptr);
    EXPECT_EQ(Fake::State().NativeFocus, "Form");

    Form.FocusControl(*Form.Field);
    Form.Evaluate->SetVisible(false);
    EXPECT_EQ(Form.ActiveControl(), Form.Field);
    Form.Group->SetVisible(false);
    EXPECT_EQ(Form.ActiveControl(), nullptr);
    // The field's own state is unchanged; only the focus moved.
    EXPECT_TRUE(Form.Field->Visible());
}

TEST_F(Controls, ADisabledOrHiddenButtonIgnoresEveryClick)
{
    Shown();
    Form.Group->SetHelpContext(0);
    Form.Help->SetEnabled(false);
    Form.Help->Click();
    Form.Help->SetEnabled(true);
    Form.Group->SetVisible(false);
    Form.Help->Click();
    EXPECT_TRUE(Form.Clicks.empty());
    Form.Group->SetVisible(true);
    Form.Help->Click();
    EXPECT_EQ(Form.Clicks.size(), 1u);
}

TEST_F(Controls, OnlyAControlThatTakesTheFocusTakesItByAClick)
{
    Shown();
    EXPECT_TRUE(Form.Field->ClickFocuses());
    EXPECT_TRUE(Form.Evaluate->ClickFocuses());
    EXPECT_FALSE(Form.Panel->ClickFocuses());
    EXPECT_FALSE(Form.Group->ClickFocuses());
    EXPECT_FALSE(Form.Hint->ClickFocuses());
    Form.Evaluate->SetEnabled(false);
    EXPECT_FALSE(Form.Evaluate->ClickFocuses());
}

TEST_F(Controls, TheFramesHintsFollowBorderStyleAndIcons)
{
    struct Case {
        const char* Name;
        TFormBorderStyle Style;
        int Icons;
        TFrameHints Hints;
    };
    const Case Cases[] = {
        {"the default", bsSizeable, biSystemMenu | biMinimize | biMaximize,
            {true, true, true, true}},
        {"a single border", bsSingle, biSystemMenu | biMinimize | biMaximize,
            {false, true, true, true}},
        {"no maximise button", bsSingle, biSystemMenu | biMinimize, {false, true, true, false}},
        {"no system menu, no buttons", bsSingle, biMinimize | biMaximize,
            {false, false, false, false}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Form.SetBorderStyle(C.Style);
        Form.SetBorderIcons(C.Icons);
        const TFrameHints Hints = Form.FrameHints();
        EXPECT_EQ(Hints.Resizable, C.Hints.Resizable);
        EXPECT_EQ(Hints.SystemMenu, C.Hints.SystemMenu);
        EXPECT_EQ(Hints.Minimize, C.Hints.Minimize);
        EXPECT_EQ(Hints.Maximize, C.Hints.Maximize);
    }
}

TEST_F(Controls, KindsDecideCaptionsAndClicks)
{
    Shown();
    EXPECT_EQ(Form.Closer->Caption(), "&Schlie\u00dfen");
    EXPECT_EQ(Form.Closer->Shortcut(), "Alt+S");
    EXPECT_EQ(Form.Evaluate->Shortcut(), "Alt+A");
    // The help button's group box gives it a help context, which stands for its click.
    Form.Help->Click();
    EXPECT_TRUE(Form.Clicks.empty());
    Form.Group->SetHelpContext(0);
    Form.Help->Click();
    EXPECT_EQ(Form.Clicks.size(), 1u);
}

TEST_F(Controls, ClosingTheMainFormEndsTheProgramButNotWhileABoxIsShown)
{
    TTestForm* Main = nullptr;
    Application->CreateForm(Main);
    Main->Show();
    bool Refused = false;
    Fake::State().WhileBoxShown = [&] {
        Refused = !Main->CloseRequested();
        Main->Closer->Click();
    };
    RunMessageBox(MessageBoxFor("Titel", "Text", biInformation), Main);
    EXPECT_TRUE(Refused);
    EXPECT_FALSE(Fake::State().QuitCalled);
    EXPECT_EQ(Fake::State().Boxes.back().Box.Owner, Main);

    Fake::State().WhileBoxShown = nullptr;
    Main->Closer->Click();
    EXPECT_TRUE(Fake::State().QuitCalled);
    EXPECT_TRUE(Updated("Form:Closed"));
    Application->Run();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(Controls, TypedCharactersReachTheHandlerAsCodePageBytes)
{
    Shown();
    EXPECT_EQ(Form.Field->CharTyped(U'5').Char, U'5');
    EXPECT_EQ(Form.Field->CharTyped(U'x').Char, 0u);
    EXPECT_EQ(Form.Field->CharTyped(0x0152).Char, 0x0152u);
    EXPECT_EQ(Form.Offered, "5x\x8C");
}

TEST_F(Controls, AFieldChangedAwayFromTheFocusIsAnnounced)
{
    Shown();
    Form.Field->SetReadOnly(true);
    Form.FocusChanged(Form.Closer);
    Form.Field->SetText("gerade");
    Form.Field->SetText("");
    EXPECT_EQ(Fake::State().Announced, std::vector<std::string> {"gerade"});
    EXPECT_EQ(Form.Field->Text(), "");
}

} // namespace
