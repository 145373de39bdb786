#include "platform/Scaling.h"

#include <cmath>
#include <cstdint>

int TScale::Apply(int Value) const
{
    const int64_t Twice = 2 * int64_t(Value) * Numerator;
    const int64_t Divisor = 2 * int64_t(Denominator);
    return int(Twice >= 0 ? (Twice + Denominator) / Divisor : -((-Twice + Denominator) / Divisor));
}

int TScale::ApplyToFont(int Height) const
{
    return int(int64_t(Height) * Numerator / Denominator);
}

TScale DesignScale(
    int ScreenPixelsPerInch, int DesignPixelsPerInch, int TextHeight, int DesignTextHeight)
{
    TScale Scale {ScreenPixelsPerInch, DesignPixelsPerInch};
    if (TextHeight > 0 && DesignTextHeight > 0 && TextHeight != DesignTextHeight) {
        Scale.Numerator *= TextHeight;
        Scale.Denominator *= DesignTextHeight;
    }
    return Scale;
}

int TouchPixelsPerInch(int DesignPixelsPerInch, int TextHeight, int DesignTextHeight,
    int DesignWidth, int TargetHeight, int ScreenWidth)
{
    // The height guidelines for touch targets ask of a control, in CSS pixels.
    constexpr int FingerPixels = 44;
    constexpr int Densest = 16;
    int Fitting = 1;
    for (int PixelsPerInch = 1; PixelsPerInch <= Densest * DesignPixelsPerInch; ++PixelsPerInch) {
        const TScale Scale =
            DesignScale(PixelsPerInch, DesignPixelsPerInch, TextHeight, DesignTextHeight);
        if (Scale.Apply(DesignWidth) > ScreenWidth)
            break;
        Fitting = PixelsPerInch;
        if (Scale.Apply(TargetHeight) >= FingerPixels)
            break;
    }
    return Fitting;
}

int TextHeight(double Ascent, double Descent)
{
    return int(std::ceil(Ascent) + std::ceil(Descent));
}
