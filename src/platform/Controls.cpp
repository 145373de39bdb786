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
    Changed(TChange::Bounds);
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
    Changed(TChange::Bounds);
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
    Changed(TChange::Bounds);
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
    FEnabled = Enabled;
    Changed(TChange::Enabled);
}

void TControl::SetVisible(bool Visible)
{
    FVisible = Visible;
    Changed(TChange::Visible);
}

bool TControl::Focused() const
{
    return FOwner && FOwner->ActiveControl() == this;
}

void TControl::ChangeScale()
{
    Changed(TChange::Bounds);
}

void TControl::Changed(TChange What) const
{
    if (FPeer)
        FPeer->Update(What);
}
