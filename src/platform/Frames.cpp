#include "platform/Frames.h"

#include <algorithm>

TRect CentredFrame(
    const TRect& WorkArea, int ClientWidth, int ClientHeight, const TFrameExtents& Frame)
{
    const int Width = Frame.Left + ClientWidth + Frame.Right;
    const int Height = Frame.Top + ClientHeight + Frame.Bottom;
    return {WorkArea.Left + std::max(0, (WorkArea.Width - Width) / 2),
        WorkArea.Top + std::max(0, (WorkArea.Height - Height) / 2), Width, Height};
}
