#include "platform/Forms.h"

#include <algorithm>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/MessageBox.h"
#include "platform/StdCtrls.h"

TForm::TForm()
    : TControl(nullptr)
{
}

// The controls and their peers go before the form's own peer, the window they are shown in.
TForm::~TForm()
{
    FActiveControl = nullptr;
    FComponents.clear();
}

// Without the system menu the title bar has no buttons at all.
TFrameHints TForm::FrameHints() const
{
    const bool Menu = FBorderIcons & biSystemMenu;
    return {FBorderStyle == bsSizeable, Menu, Menu && (FBorderIcons & biMinimize),
        Menu && (FBorderIcons & biMaximize)};
}

void TForm::InsertComponent(TControl* Control)
{
    FComponents.emplace_back(Control);
}

TFormPeer* TForm::FormPeer() const
{
    return static_cast<TFormPeer*>(Peer());
}

TRect TForm::BoundsRect() const
{
    const TRect Client = TControl::BoundsRect();
    return {0, 0, Client.Width, Client.Height};
}

// The design is laid out at FPixelsPerInch for a text height of FTextHeight; on a screen of other
// pixels per inch, or where the form font's text height differs, every place, size and font grows
// or shrinks with the ratio.
void TForm::ComputeScale()
{
    FScale = DesignScale(
        Backend::Screen().PixelsPerInch, FPixelsPerInch, ScreenTextHeight(), FTextHeight);
}

int TForm::ScreenTextHeight() const
{
    if (Font().Height <= 0)
        return 0;
    const Backend::TTextExtent Metrics = Backend::MeasureText(Font(), "", 0);
    return TextHeight(Metrics.Ascent, Metrics.Descent);
}

int TForm::TouchPixelsPerInch(int ScreenWidth) const
{
    int Smallest = 0;
    for (const auto& Control : FComponents)
        if (const auto* Button = dynamic_cast<const TBitBtn*>(Control.get()))
            if (Smallest == 0 || Button->DesignBounds().Height < Smallest)
                Smallest = Button->DesignBounds().Height;
    if (Smallest == 0)
        return FPixelsPerInch;
    return ::TouchPixelsPerInch(FPixelsPerInch, ScreenTextHeight(), FTextHeight,
        DesignBounds().Width, Smallest, ScreenWidth);
}

void TForm::CreatePeer()
{
    SetPeer(Backend::MakePeer(*this));
}

void TForm::Loaded()
{
    ComputeScale();
    CreatePeer();
    for (const auto& Control : FComponents)
        Control->CreatePeer();
}

void TForm::ScreenChanged()
{
    ComputeScale();
    ChangeScale();
    for (const auto& Control : FComponents)
        Control->ChangeScale();
}

// Not const: showing the form changes it, though only through its peer.
// NOLINTNEXTLINE(readability-make-member-function-const)
void TForm::Show()
{
    if (FormPeer())
        FormPeer()->Show();
}

void TForm::Close()
{
    if (CloseRequested() && FormPeer())
        FormPeer()->Close();
}

bool TForm::CloseRequested()
{
    // While a modal box is shown the form takes no input, and a close request is input too.
    if (ModalBoxShown())
        return false;
    if (Application->MainForm() == this)
        Application->Terminate();
    return true;
}

std::vector<TControl*> TForm::RuledControls() const
{
    std::vector<TControl*> Controls = FTabOrder;
    for (const auto& Control : FComponents)
        if (dynamic_cast<TBitBtn*>(Control.get()) &&
            std::find(Controls.begin(), Controls.end(), Control.get()) == Controls.end())
            Controls.push_back(Control.get());
    return Controls;
}

namespace {

// What one control is to the form's rules: an edit field, a button with its default and access
// key, or neither.
TControlInfo ControlInfo(const TControl& Control)
{
    TControlInfo Info;
    Info.Enabled = Control.Enabled();
    Info.Visible = Control.Showing();
    Info.TabStop = Control.CanFocus();
    if (dynamic_cast<const TEdit*>(&Control)) {
        Info.Role = TControlRole::Edit;
    } else if (const auto* Button = dynamic_cast<const TBitBtn*>(&Control)) {
        Info.Role = TControlRole::Button;
        Info.Default = Button->Default();
        Info.AccessKey = Button->AccessKey();
    }
    return Info;
}

} // namespace

// A control is a tab stop only where the design's tab order lists it.
TFormState TForm::State(const std::vector<TControl*>& Controls) const
{
    TFormState State;
    for (TControl* Control : Controls) {
        TControlInfo Info = ControlInfo(*Control);
        Info.TabStop = Info.TabStop &&
            std::find(FTabOrder.begin(), FTabOrder.end(), Control) != FTabOrder.end();
        if (Control == FActiveControl)
            State.Focused = int(State.Controls.size());
        State.Controls.push_back(Info);
    }
    return State;
}

void TForm::FocusControl(TControl& Control)
{
    FocusChanged(&Control);
    if (Control.Peer())
        Control.Peer()->Focus();
    // An edit field selects its whole text when the focus comes other than by the mouse.
    if (auto* Edit = dynamic_cast<TEdit*>(&Control); Edit && Edit->EditPeer())
        Edit->EditPeer()->SelectAll();
}

void TForm::FocusSelf()
{
    FocusChanged(nullptr);
    if (FormPeer())
        FormPeer()->Focus();
}

void TForm::Activated()
{
    if (FActivated) {
        RestoreFocus();
        return;
    }
    FActivated = true;
    const std::vector<TControl*> Controls = RuledControls();
    if (const int First = FirstTabStop(State(Controls)); First >= 0)
        FocusControl(*Controls[size_t(First)]);
}

// Activated again, the focus goes back to the control that had it; one that has since been
// disabled or hidden has given it to the form already.
void TForm::RestoreFocus()
{
    TPeer* Target = FActiveControl ? FActiveControl->Peer() : Peer();
    if (Target)
        Target->Focus();
}

void TForm::FocusChanged(TControl* Control)
{
    if (Control == FActiveControl)
        return;
    FActiveControl = Control;
    DefaultFrameChanged();
}

bool TForm::KeyDown(const TKeyStroke& Key)
{
    const std::vector<TControl*> Controls = RuledControls();
    const TKeyAction Action = DialogKey(State(Controls), Key);
    switch (Action.Kind) {
    case TKeyAction::Pass:
        return false;
    case TKeyAction::Swallow:
        break;
    case TKeyAction::Click:
        static_cast<TBitBtn*>(Controls[size_t(Action.Target)])->Click();
        break;
    case TKeyAction::Focus:
        FocusControl(*Controls[size_t(Action.Target)]);
        break;
    }
    return true;
}

bool TForm::ShowsDefaultFrame(const TBitBtn& Button) const
{
    const std::vector<TControl*> Controls = RuledControls();
    const int Index = DefaultFrameButton(State(Controls));
    return Index >= 0 && Controls[size_t(Index)] == &Button;
}

void TForm::DefaultFrameChanged() const
{
    for (const auto& Control : FComponents)
        if (dynamic_cast<TBitBtn*>(Control.get()) && Control->Peer())
            Control->Peer()->Update(TChange::DefaultFrame);
}
