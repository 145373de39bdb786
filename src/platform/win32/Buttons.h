#pragma once

#include <string>

#include "platform/ButtonKinds.h"
#include "platform/Controls.h"

// A push button with a picture left of its caption; its kind gives picture, role and click.
class TBitBtn : public TControl {
public:
    using TControl::TControl;
    ~TBitBtn() override;

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind Kind);
    void SetCaption(const std::string& Caption);

    bool Default() const { return FKind == bkOK; }
    // The letter after "&" in the caption, in upper case; 0 for none.
    char32_t AccessKey() const;

    // Disabling the focused button leaves the focus resting on its window.
    void SetEnabled(bool Enabled);

    // What a click does: the kind's action or the OnClick handler.
    void Click();

    bool TabStop() const override { return true; }
    bool Notify(const TMessage& Message, intptr_t& Result) override;

    TNotifyEvent OnClick;

protected:
    TCreateParams CreateParams() const override;
    intptr_t WndProc(TMessage& Message) override;

private:
    int InheritedHelpContext() const;
    void Draw(const void* Item);
    void DestroyGlyphs();

    TBitBtnKind FKind = bkCustom;
    HICON FGlyph = nullptr;
    HICON FDisabledGlyph = nullptr;
    int FGlyphSize = 0;
};
