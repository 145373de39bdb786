#pragma once

#include "platform/Graphics.h"

// A window frame's width on each side of the client area.
struct TFrameExtents {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The frame's rectangle of a window of that client size centred in the work area. One larger
// than the work area keeps its frame's top left corner inside it, so that its title bar stays
// within reach.
TRect CentredFrame(
    const TRect& WorkArea, int ClientWidth, int ClientHeight, const TFrameExtents& Frame);
