#pragma once

#include "platform/ButtonKinds.h"
#include "platform/Controls.h"

// A push button with a picture left of its caption; its kind gives picture, role and click.
class TBitBtn : public TControl {
public:
    using TControl::TControl;

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Kind);
    // The name of the kind's picture among the program's resources; null for none.
    const char* Picture() const { return KindInfo(FKind).Picture; }

    bool Default() const { return FKind == bkOK; }
    // The letter after "&" in the caption, in upper case; 0 for none.
    char32_t AccessKey() const;
    // What a screen reader names as the button's shortcut; empty for none.
    std::string Shortcut() const;

    // The default frame follows a button that can no longer be clicked.
    void SetEnabled(bool Enabled) override;
    bool CanFocus() const override { return true; }

    // What a click does: the kind's action or the OnClick handler; nothing while the button is
    // disabled or hidden, whoever clicks (the mouse, a key, a screen reader).
    void Click();

    // Asked by the back end as it paints the button.
    // Where the face shows picture, caption and focus frame, with a caption of that extent.
    TButtonFace Face(int CaptionWidth, int CaptionHeight, bool Pushed) const;
    bool ShowsDefaultFrame() const;

    void CreatePeer() override;

    TNotifyEvent OnClick;

private:
    TBitBtnKind FKind = bkCustom;
};
