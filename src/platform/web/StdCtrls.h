#pragma once

#include <string>

#include "platform/Controls.h"

class TEdit;

// A static text; with AutoSize its height (and, without word wrap, its width) follows the text.
// With a focus control it is that field's label.
class TLabel : public TControl {
public:
    using TControl::TControl;

    void SetAlignment(TAlignment Alignment) { FAlignment = Alignment; }
    void SetWordWrap(bool WordWrap) { FWordWrap = WordWrap; }
    void SetAutoSize(bool AutoSize) { FAutoSize = AutoSize; }
    void SetFocusControl(TEdit* Control) { FFocusControl = Control; }
    TEdit* FocusControl() const { return FFocusControl; }

    // Names its field, once the field exists: a label for a field not yet made names nothing.
    void Connect();

protected:
    const char* Tag() const override { return FFocusControl ? "label" : "div"; }
    const char* ClassName() const override { return "TLabel"; }
    void NodeCreated() override;
    bool FixedWidth() const override { return !FAutoSize || FWordWrap; }
    bool FixedHeight() const override { return !FAutoSize; }

private:
    TAlignment FAlignment = taLeftJustify;
    bool FWordWrap = false;
    bool FAutoSize = true;
    TEdit* FFocusControl = nullptr;
};

// A frame with its title, around the controls placed on it.
class TGroupBox : public TControl {
public:
    using TControl::TControl;

protected:
    const char* Tag() const override { return "fieldset"; }
    const char* ClassName() const override { return "TGroupBox"; }
    void ShowCaption() override;
};

// A one-line edit field. Every typed or committed character is offered to OnKeyPress first, as
// the Windows-1252 byte it maps to; a handler that sets it to 0 drops it.
class TEdit : public TControl {
public:
    using TControl::TControl;

    std::string Text() const;
    void SetText(const std::string& Text);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool ReadOnly);
    void SetMaxLength(int MaxLength) { FMaxLength = MaxLength; }
    bool TabStop() const override { return true; }

    // A character on its way in, through OnKeyPress: what to type instead, 0 for nothing. Failed
    // says that the handler raised an exception.
    char32_t Filter(char32_t Code, bool& Failed);

    TKeyPressEvent OnKeyPress;

protected:
    const char* Tag() const override { return "input"; }
    const char* ClassName() const override { return "TEdit"; }
    void NodeCreated() override;
    void ShowCaption() override { }

private:
    std::string FText;
    bool FReadOnly = false;
    int FMaxLength = 0;
};
