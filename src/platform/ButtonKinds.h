#pragma once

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

inline TKindInfo KindInfo(TBitBtnKind Kind)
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
