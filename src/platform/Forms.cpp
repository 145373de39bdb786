#include "platform/Forms.h"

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
    std::vector<TControl*> Buttons;
    for (const auto& Control : FComponents)
        if (dynamic_cast<TBitBtn*>(Control.get()))
            Buttons.push_back(Control.get());
    return RuledOrder(FTabOrder, Buttons);
}

namespace {

// Shown, with its parents.
bool Showing(const TControl& Control)
{
    for (const TControl* C = &Control; C; C = C->Parent())
        if (!C->Visible())
            return false;
    return true;
}

} // namespace

TFormState TForm::State(const std::vector<TControl*>& Controls) const
{
    return DescribeForm(Controls, FTabOrder, FActiveControl, [](TControl& Control) {
        return ControlInfo(Control.Enabled(), Showing(Control), Control.CanFocus(),
            dynamic_cast<TEdit*>(&Control) != nullptr, dynamic_cast<TBitBtn*>(&Control));
    });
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
    if (FActivated)
        return;
    FActivated = true;
    const std::vector<TControl*> Controls = RuledControls();
    if (const int First = FirstTabStop(State(Controls)); First >= 0)
        FocusControl(*Controls[size_t(First)]);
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
    return CarryOut(
        ::DialogKey(State(Controls), Key),
        [&](size_t Target) { static_cast<TBitBtn*>(Controls[Target])->Click(); },
        [&](size_t Target) { FocusControl(*Controls[Target]); });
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
