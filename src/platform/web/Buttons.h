#pragma once

#include <string>

#include "platform/ButtonKinds.h"
#include "platform/Controls.h"

// A push button with a picture left of its caption; its kind gives picture, role and click.
class TBitBtn : public TControl {
public:
    using TControl::TControl;

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Kind);

    bool Default() const { return FKind == bkOK; }
    // The letter after "&" in the caption, in upper case; 0 for none.
    char32_t AccessKey() const;

    // Disabling the focused button leaves the focus resting on its form.
    void SetEnabled(bool Enabled);

    // What a click does: the kind's action or the OnClick handler.
    void Click();

    bool TabStop() const override { return true; }

    TNotifyEvent OnClick;

protected:
    const char* Tag() const override { return "button"; }
    const char* ClassName() const override { return "TBitBtn"; }
    void NodeCreated() override;
    void ShowCaption() override;

private:
    int InheritedHelpContext() const;

    TBitBtnKind FKind = bkCustom;
};
