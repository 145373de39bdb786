#include "platform/Controls.h"

#include "platform/Forms.h"

TControl::TControl(TForm* Owner)
    : FOwner(Owner)
{
    if (Owner)
        Owner->InsertComponent(this);
}

TControl::~TControl() = default;

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    FBounds = {Left, Top, Width, Height};
    Changed(TChange::Metrics);
}

const TScale& TControl::Scale() const
{
    static const TScale Identity;
    const auto* Form = FOwner ? FOwner : dynamic_cast<const TForm*>(this);
    return Form ? Form->FormScale() : Identity;
}

TRect TControl::BoundsRect() const
{
    const TScale& S = Scale();
    return {S.Apply(FBounds.Left), S.Apply(FBounds.Top), S.Apply(FBounds.Width),
        S.Apply(FBounds.Height)};
}

void TControl::SetFont(const TFont& Font)
{
    FFont = Font;
    Changed(TChange::Metrics);
}

TFont TControl::ShownFont() const
{
    TFont Shown = FFont;
    Shown.Height = Scale().ApplyToFont(FFont.Height);
    return Shown;
}

void TControl::SetCaption(const std::string& Caption)
{
    FCaption = Caption;
    Changed(TChange::Caption);
    // A size that follows the text follows a new one.
    Changed(TChange::Metrics);
}

int TControl::InheritedHelpContext() const
{
    for (const TControl* C = this; C; C = C->Parent())
        if (C->HelpContext() != 0)
            return C->HelpContext();
    return FOwner ? FOwner->HelpContext() : 0;
}

void TControl::SetEnabled(bool Enabled)
{
    if (!Enabled)
        ReleaseFocus();
    FEnabled = Enabled;
    Changed(TChange::Enabled);
}

void TControl::SetVisible(bool Visible)
{
    if (!Visible)
        ReleaseFocus();
    FVisible = Visible;
    Changed(TChange::Visible);
}

bool TControl::Showing() const
{
    for (const TControl* C = this; C; C = C->Parent())
        if (!C->Visible())
            return false;
    return true;
}

bool TControl::Focused() const
{
    return FOwner && FOwner->ActiveControl() == this;
}

bool TControl::ContainsFocus() const
{
    if (!FOwner)
        return false;
    for (const TControl* C = FOwner->ActiveControl(); C; C = C->Parent())
        if (C == this)
            return true;
    return false;
}

// A control that can no longer take the focus gives it to its form, where no control has it,
// before its peer is told: the toolkit would otherwise pass it on to a control of its choosing.
void TControl::ReleaseFocus()
{
    if (ContainsFocus())
        FOwner->FocusSelf();
}

void TControl::ChangeScale()
{
    Changed(TChange::Metrics);
}

void TControl::Changed(TChange What) const
{
    if (FPeer)
        FPeer->Update(What);
}
