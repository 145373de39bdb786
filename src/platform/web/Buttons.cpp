#include "platform/Buttons.h"

#include "platform/Forms.h"
#include "platform/Glyphs.h"
#include "platform/ScreenReader.h"
#include "platform/Text.h"

void TBitBtn::SetKind(TBitBtnKind Kind)
{
    SetCaption(CaptionForKind(Caption(), FKind, Kind));
    FKind = Kind;
}

char32_t TBitBtn::AccessKey() const
{
    return ::AccessKey(Caption());
}

void TBitBtn::SetEnabled(bool Enabled)
{
    if (!Enabled && Focused())
        Owner()->FocusSelf();
    TControl::SetEnabled(Enabled);
    Owner()->ShowDefaultFrame();
}

void TBitBtn::Click()
{
    PerformClick(
        FKind, InheritedHelpContext(), [this] { Owner()->Close(); },
        OnClick ? std::function<void()>([this] { OnClick(this); }) : nullptr);
}

int TBitBtn::InheritedHelpContext() const
{
    for (const TControl* C = this; C; C = C->Parent())
        if (C->HelpContext() != 0)
            return C->HelpContext();
    return Owner()->HelpContext();
}

void TBitBtn::NodeCreated()
{
    Dom::SetAttribute(Node(), "type", "button");
    if (const char* Picture = KindInfo(FKind).Picture) {
        // Every rendition, by its width: the browser takes the one for the screen's pixels.
        const Dom::TNode Glyph = Dom::Part(Node(), "img");
        const std::string Base = std::string("bitbtn/") + Picture + "-";
        std::string Renditions;
        for (const int Size : GlyphRenditions)
            Renditions += (Renditions.empty() ? "" : ", ") + Base + std::to_string(Size) + ".png " +
                std::to_string(Size) + "w";
        Dom::SetAttribute(Glyph, "src", Base + std::to_string(GlyphRenditions[0]) + ".png");
        Dom::SetAttribute(Glyph, "srcset", Renditions);
        Dom::SetAttribute(Glyph, "sizes", Pixels(Scale(GlyphSize)));
        Dom::SetAttribute(Glyph, "alt", "");
        Dom::SetAttribute(Glyph, "width", std::to_string(Scale(GlyphSize)));
        Dom::SetAttribute(Glyph, "height", std::to_string(Scale(GlyphSize)));
        Dom::SetStyle(Glyph, "margin-right", Pixels(Scale(GlyphSpacing)));
    }
    // The platform's face: the pair moves by the pushed shift, the focus frame sits inside.
    const TButtonFace Up =
        ButtonFace(Scale(FWidth), Scale(FHeight), 0, 0, true, false, ControlScale());
    const TButtonFace Down =
        ButtonFace(Scale(FWidth), Scale(FHeight), 0, 0, true, true, ControlScale());
    Dom::SetStyle(Node(), "--focus-inset", Pixels(Up.Focus.Left));
    Dom::SetStyle(Node(), "--pushed-shift", Pixels(Down.Glyph.Left - Up.Glyph.Left));
    Dom::Listen(Node(), Dom::TEvents::Click);
}

void TBitBtn::ShowCaption()
{
    if (!Node())
        return;
    const TCaptionParts Parts = SplitAccessKey(Caption());
    Dom::SetCaption(Dom::Part(Node(), "span"), Parts.Before, Parts.Key, Parts.After);
    const std::string Shortcut = AccessKeyShortcut(Caption());
    if (Shortcut.empty())
        Dom::RemoveAttribute(Node(), "aria-keyshortcuts");
    else
        Dom::SetAttribute(Node(), "aria-keyshortcuts", Shortcut);
}
