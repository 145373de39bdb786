#include "platform/Buttons.h"

#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/Dispatch.h"
#include "platform/Forms.h"
#include "platform/ScreenReader.h"
#include "platform/Text.h"

void TBitBtn::SetKind(TBitBtnKind Kind)
{
    const std::string Caption = CaptionForKind(this->Caption(), FKind, Kind);
    FKind = Kind;
    SetCaption(Caption);
    if (Owner())
        Owner()->DefaultFrameChanged();
}

char32_t TBitBtn::AccessKey() const
{
    return ::AccessKey(Caption());
}

std::string TBitBtn::Shortcut() const
{
    return AccessKeyShortcut(Caption());
}

void TBitBtn::SetEnabled(bool Enabled)
{
    TControl::SetEnabled(Enabled);
    Owner()->DefaultFrameChanged();
}

void TBitBtn::Click()
{
    if (!Enabled() || !Showing())
        return;
    const int Context = InheritedHelpContext();
    switch (ClickAction(FKind, Context)) {
    case TClickAction::CloseForm:
        Owner()->Close();
        break;
    case TClickAction::ShowHelp:
        Application->HelpContext(Context);
        break;
    case TClickAction::RunHandler:
        if (OnClick)
            Dispatch([this] { OnClick(this); });
        break;
    }
}

TButtonFace TBitBtn::Face(int CaptionWidth, int CaptionHeight, bool Pushed) const
{
    const TRect Bounds = BoundsRect();
    return ButtonFace(Bounds.Width, Bounds.Height, CaptionWidth, CaptionHeight,
        Picture() != nullptr, Pushed, Enabled(), Scale());
}

bool TBitBtn::ShowsDefaultFrame() const
{
    return Owner() && Owner()->ShowsDefaultFrame(*this);
}

void TBitBtn::CreatePeer()
{
    SetPeer(Backend::MakePeer(*this));
}
