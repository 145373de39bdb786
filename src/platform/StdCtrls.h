#pragma once

#include <string>

#include "platform/Controls.h"
#include "platform/Dispatch.h"
#include "platform/Text.h"

class TEdit;

// A typed or committed character on its way into an edit field: offered to the field's key
// handler as its code-page byte, which the handler may change, or set to 0 to drop the key. A
// character the code page lacks never reaches the handler or the field.
struct TFilteredChar {
    // The character to type, 0 when the key is dropped.
    char32_t Char = 0;
    // The handler raised an exception (the error report has shown it).
    bool Failed = false;
};
template <class TKeyPress> TFilteredChar FilterTypedChar(char32_t Code, const TKeyPress& OnKeyPress)
{
    char Key = 0;
    if (!CodePageByte(Code, Key))
        return {};
    if (!Dispatch([&] { OnKeyPress(Key); }))
        return {0, true};
    return {Key == 0 ? 0 : CodePageChar(Key), false};
}

// A static text; with AutoSize its height (and, without word wrap, its width) follows the text.
class TLabel : public TControl {
public:
    using TControl::TControl;

    void SetAlignment(TAlignment Alignment) { FAlignment = Alignment; }
    TAlignment Alignment() const { return FAlignment; }
    void SetWordWrap(bool WordWrap) { FWordWrap = WordWrap; }
    bool WordWrap() const { return FWordWrap; }
    void SetAutoSize(bool AutoSize) { FAutoSize = AutoSize; }
    bool AutoSize() const { return FAutoSize; }
    // Which sides follow the text: with AutoSize the height, and the width too unless it wraps.
    bool WidthFollowsText() const { return FAutoSize && !FWordWrap; }
    bool HeightFollowsText() const { return FAutoSize; }
    // The field the label names, for a screen reader.
    void SetFocusControl(TEdit* Control) { FFocusControl = Control; }
    TEdit* FocusControl() const { return FFocusControl; }

    TRect BoundsRect() const override;
    void CreatePeer() override;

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

    void CreatePeer() override;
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
    // 0 for no limit.
    int MaxLength() const { return FMaxLength; }
    // A hint to the input method that the field takes digits: a touch screen's keyboard shows them.
    void SetDigitsOnlyHint(bool DigitsOnly) { FDigitsOnlyHint = DigitsOnly; }
    bool DigitsOnlyHint() const { return FDigitsOnlyHint; }
    bool CanFocus() const override { return true; }

    // Event from the back end: a character typed or committed by an input method, on its way in.
    // The result says what to type instead, if anything.
    TFilteredChar CharTyped(char32_t Code);

    TEditPeer* EditPeer() const { return static_cast<TEditPeer*>(Peer()); }
    void CreatePeer() override;

    TKeyPressEvent OnKeyPress;

private:
    std::string FText;
    bool FReadOnly = false;
    int FMaxLength = 0;
    bool FDigitsOnlyHint = false;
};
