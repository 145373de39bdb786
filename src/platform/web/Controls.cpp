#include "platform/Controls.h"

#include "platform/Forms.h"

TControl::TControl(TForm* Owner)
    : FOwner(Owner)
{
    Owner->InsertComponent(this);
}

TControl::~TControl() = default;

std::string Pixels(int Value)
{
    return std::to_string(Value) + "px";
}

void ApplyFont(Dom::TNode Node, const TFont& Font, const TScale& Scale)
{
    if (Font.Name.empty())
        return;
    Dom::SetStyle(Node, "font-family", "\"" + Font.Name + "\", sans-serif");
    Dom::SetStyle(Node, "font-size", Pixels(Scale.ApplyToFont(Font.Height)));
    Dom::SetStyle(Node, "font-weight", Font.Style & fsBold ? "bold" : "normal");
    Dom::SetStyle(Node, "font-style", Font.Style & fsItalic ? "italic" : "normal");
    if (!Font.Color.IsSystem())
        Dom::SetStyle(Node, "color",
            "rgb(" + std::to_string(Font.Color.Red()) + " " + std::to_string(Font.Color.Green()) +
                " " + std::to_string(Font.Color.Blue()) + ")");
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    FLeft = Left;
    FTop = Top;
    FWidth = Width;
    FHeight = Height;
    if (FNode)
        ApplyBounds();
}

void TControl::ApplyBounds()
{
    Dom::SetStyle(FNode, "left", Pixels(Scale(FLeft)));
    Dom::SetStyle(FNode, "top", Pixels(Scale(FTop)));
    Dom::SetStyle(FNode, "width", FixedWidth() ? Pixels(Scale(FWidth)) : "auto");
    Dom::SetStyle(FNode, "height", FixedHeight() ? Pixels(Scale(FHeight)) : "auto");
}

void TControl::SetCaption(const std::string& Caption)
{
    FCaption = Caption;
    if (FNode)
        ShowCaption();
}

void TControl::ShowCaption()
{
    Dom::SetText(FNode, FCaption);
}

void TControl::SetEnabled(bool Enabled)
{
    FEnabled = Enabled;
    if (FNode)
        Dom::SetFlag(FNode, "disabled", !Enabled);
}

bool TControl::Focused() const
{
    return FNode && Dom::Focused() == FNode;
}

void TControl::CreateNode(const TScale& Scale)
{
    FScale = Scale;
    FNode = Dom::Adopt(FName, Tag(), FParent ? FParent->Node() : FOwner->Node());
    Dom::SetClass(FNode, ClassName(), true);
    ApplyBounds();
    ApplyFont(FNode, FFont, Scale);
    if (!FEnabled)
        Dom::SetFlag(FNode, "disabled", true);
    NodeCreated();
    ShowCaption();
}
