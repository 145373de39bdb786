#include "platform/StdCtrls.h"

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/ScreenReader.h"

TRect TLabel::BoundsRect() const
{
    TRect Bounds = TControl::BoundsRect();
    if (!HeightFollowsText())
        return Bounds;
    const Backend::TTextExtent Extent =
        Backend::MeasureText(ShownFont(), Caption(), WidthFollowsText() ? 0 : Bounds.Width);
    if (WidthFollowsText())
        Bounds.Width = Extent.Width;
    Bounds.Height = Extent.Height;
    return Bounds;
}

void TLabel::CreatePeer()
{
    SetPeer(Backend::MakePeer(*this));
}

void TGroupBox::CreatePeer()
{
    SetPeer(Backend::MakePeer(*this));
}

std::string TEdit::Text() const
{
    return EditPeer() ? EditPeer()->Text() : FText;
}

void TEdit::SetText(const std::string& Text)
{
    if (!EditPeer()) {
        FText = Text;
        return;
    }
    const bool Announced = AnnouncesChange(FReadOnly, Focused(), EditPeer()->Text(), Text);
    EditPeer()->SetText(Text);
    if (Announced)
        EditPeer()->Announce(Text);
}

void TEdit::SetReadOnly(bool ReadOnly)
{
    FReadOnly = ReadOnly;
    Changed(TChange::ReadOnly);
}

TFilteredChar TEdit::CharTyped(char32_t Code)
{
    return FilterTypedChar(Code, [this](char& Key) {
        if (OnKeyPress)
            OnKeyPress(this, Key);
    });
}

void TEdit::CreatePeer()
{
    SetPeer(Backend::MakePeer(*this));
    EditPeer()->SetText(FText);
}
