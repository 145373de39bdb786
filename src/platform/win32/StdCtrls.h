#pragma once

#include <string>

#include "platform/Controls.h"

class TEdit;

// A static text; with AutoSize its height (and, without word wrap, its width) follows the text.
class TLabel : public TControl {
public:
    using TControl::TControl;

    void SetAlignment(TAlignment Alignment) { FAlignment = Alignment; }
    void SetWordWrap(bool WordWrap) { FWordWrap = WordWrap; }
    void SetAutoSize(bool AutoSize) { FAutoSize = AutoSize; }
    // Windows names an edit field after the static text just before it among its siblings, which
    // the design's order of controls already gives.
    void SetFocusControl(TEdit*) { }

protected:
    TCreateParams CreateParams() const override;
    void AdjustBounds() override;

private:
    TAlignment FAlignment = taLeftJustify;
    bool FWordWrap = false;
    bool FAutoSize = true;
};

class TGroupBox : public TControl {
public:
    using TControl::TControl;

protected:
    TCreateParams CreateParams() const override;
    intptr_t WndProc(TMessage& Message) override;
};

// A one-line edit field. Every typed character is offered to OnKeyPress first, as the
// Windows-1252 byte it maps to; a handler that sets it to 0 drops the key.
class TEdit : public TControl {
public:
    using TControl::TControl;

    std::string Text() const { return Caption(); }
    void SetText(const std::string& Text) { SetCaption(Text); }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool ReadOnly);
    void SetMaxLength(int MaxLength) { FMaxLength = MaxLength; }
    bool TabStop() const override { return true; }
    bool Notify(const TMessage& Message, intptr_t& Result) override;

    TKeyPressEvent OnKeyPress;

protected:
    TCreateParams CreateParams() const override;
    void HandleCreated() override;
    intptr_t WndProc(TMessage& Message) override;

private:
    bool FReadOnly = false;
    int FMaxLength = 0;
};
