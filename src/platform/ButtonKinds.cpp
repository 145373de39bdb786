#include "platform/ButtonKinds.h"

#include <algorithm>

TKindInfo KindInfo(TBitBtnKind Kind)
{
    switch (Kind) {
    case bkOK:
        return {"OK", "bkOK"};
    case bkHelp:
        return {"&Hilfe", "bkHelp"};
    case bkClose:
        return {"&Schlie\u00dfen", "bkClose"};
    case bkRetry:
        return {"&Wiederholen", "bkRetry"};
    case bkCustom:
        break;
    }
    return {"", nullptr};
}

std::string CaptionForKind(const std::string& Current, TBitBtnKind OldKind, TBitBtnKind NewKind)
{
    if (Current.empty() || Current == KindInfo(OldKind).Caption)
        return KindInfo(NewKind).Caption;
    return Current;
}

TClickAction ClickAction(TBitBtnKind Kind, int HelpContext)
{
    if (Kind == bkClose)
        return TClickAction::CloseForm;
    // A help context stands for the click, whether or not help can be shown.
    if (Kind == bkHelp && HelpContext != 0)
        return TClickAction::ShowHelp;
    return TClickAction::RunHandler;
}

TButtonFace ButtonFace(int Width, int Height, int CaptionWidth, int CaptionHeight, bool HasGlyph,
    bool Pushed, bool Enabled, const TScale& Scale)
{
    constexpr int FocusInset = 4;
    const int Glyph = HasGlyph ? Scale.Apply(GlyphSize) : 0;
    const int GlyphWidth = HasGlyph ? Glyph + Scale.Apply(GlyphSpacing) : 0;
    const int Shift = Pushed ? 1 : 0;
    const int Left = (Width - GlyphWidth - CaptionWidth) / 2 + Shift;
    const int Inset = Scale.Apply(FocusInset);
    TButtonFace Face;
    Face.Glyph = {Left, (Height - Glyph) / 2 + Shift, Glyph, Glyph};
    Face.Caption = {
        Left + GlyphWidth, (Height - CaptionHeight) / 2 + Shift, CaptionWidth, CaptionHeight};
    Face.Focus = {Inset, Inset, Width - 2 * Inset, Height - 2 * Inset};
    Face.Engraved = !Enabled;
    if (Face.Engraved) {
        const int Offset = std::max(1, Scale.Apply(1));
        Face.CaptionHighlight = Face.Caption;
        Face.CaptionHighlight.Left += Offset;
        Face.CaptionHighlight.Top += Offset;
    }
    return Face;
}
