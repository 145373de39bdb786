#include "platform/StdCtrls.h"

#include "platform/Keys.h"
#include "platform/ScreenReader.h"

void TLabel::NodeCreated()
{
    const char* Align = FAlignment == taCenter ? "center"
        : FAlignment == taRightJustify         ? "right"
                                               : "left";
    Dom::SetStyle(Node(), "text-align", Align);
    Dom::SetStyle(Node(), "white-space", FWordWrap ? "normal" : "nowrap");
}

void TLabel::Connect()
{
    if (FFocusControl)
        Dom::SetAttribute(Node(), "for", FFocusControl->Name());
}

void TGroupBox::ShowCaption()
{
    Dom::SetText(Dom::Part(Node(), "legend"), Caption());
}

std::string TEdit::Text() const
{
    return Node() ? Dom::Value(Node()) : FText;
}

void TEdit::SetText(const std::string& Text)
{
    if (!Node()) {
        FText = Text;
        return;
    }
    const std::string Old = Dom::Value(Node());
    Dom::SetValue(Node(), Text);
    if (AnnouncesChange(FReadOnly, Focused(), Old, Text))
        Dom::SetText(Dom::ById("announcement"), Text);
}

void TEdit::SetReadOnly(bool ReadOnly)
{
    FReadOnly = ReadOnly;
    if (Node())
        Dom::SetFlag(Node(), "readOnly", ReadOnly);
}

void TEdit::NodeCreated()
{
    Dom::SetAttribute(Node(), "type", "text");
    Dom::SetAttribute(Node(), "autocomplete", "off");
    Dom::SetAttribute(Node(), "spellcheck", "false");
    if (FMaxLength > 0)
        Dom::SetAttribute(Node(), "maxlength", std::to_string(FMaxLength));
    Dom::SetFlag(Node(), "readOnly", FReadOnly);
    Dom::SetValue(Node(), FText);
    Dom::Listen(Node(), Dom::TEvents::Edit);
}

char32_t TEdit::Filter(char32_t Code, bool& Failed)
{
    const TFilteredChar Result = FilterTypedChar(Code, [this](char& Key) {
        if (OnKeyPress)
            OnKeyPress(this, Key);
    });
    Failed = Result.Failed;
    return Result.Char;
}
