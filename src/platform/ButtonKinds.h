#pragma once

#include <string>

#include "platform/Graphics.h"
#include "platform/Scaling.h"

enum TBitBtnKind { bkCustom, bkOK, bkHelp, bkClose, bkRetry };

// A button's picture and the room between it and the caption, in pixels at 96 dpi.
constexpr int GlyphSize = 18;
constexpr int GlyphSpacing = 4;

// What a kind brings: its standard caption and the name its picture has among the program's
// resources (none for a custom button).
struct TKindInfo {
    const char* Caption;
    const char* Picture;
};

TKindInfo KindInfo(TBitBtnKind Kind);

// The caption a button shows after its kind is set: a caption of its own wins over the kind's.
std::string CaptionForKind(const std::string& Current, TBitBtnKind OldKind, TBitBtnKind NewKind);

// What a click on a button of a kind does. HelpContext is the first non-zero help context from
// the button up through its parents to its form.
enum class TClickAction { RunHandler, CloseForm, ShowHelp };
TClickAction ClickAction(TBitBtnKind Kind, int HelpContext);

// Where a button's face shows its parts: the picture left of the caption, the pair centred on
// the button and moved down and right by a pixel while it is pushed, and the focus frame inside
// the border. Sizes are the toolkit's pixels; Scale brings the design's picture, spacing and
// frame inset to them.
// A disabled caption is drawn twice: first a copy in the light highlight colour a pixel down
// and right, then the caption in the shadow colour over it, so that it looks engraved.
struct TButtonFace {
    TRect Glyph;
    TRect Caption;
    TRect Focus;
    bool Engraved = false;
    TRect CaptionHighlight;
};
TButtonFace ButtonFace(int Width, int Height, int CaptionWidth, int CaptionHeight, bool HasGlyph,
    bool Pushed, bool Enabled, const TScale& Scale);
