#include "platform/Glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/ButtonKinds.h"

int GlyphPixels(double Scale)
{
    return int(std::floor(GlyphSize * Scale + 0.5));
}

int GlyphRendition(int Pixels)
{
    for (const int Size : GlyphRenditions)
        if (Size >= Pixels)
            return Size;
    return std::end(GlyphRenditions)[-1];
}

TGlyphPixels Resampled(const TGlyphPixels& Picture, int Pixels)
{
    if (Picture.Width <= 0 || Picture.Height <= 0)
        return {};
    if (Picture.Width == Pixels && Picture.Height == Pixels)
        return Picture;
    TGlyphPixels Result {Pixels, Pixels, std::vector<std::uint32_t>(std::size_t(Pixels) * Pixels)};
    for (int Y = 0; Y < Pixels; ++Y) {
        // The source pixel under the centre of this one.
        const int SourceY = (2 * Y + 1) * Picture.Height / (2 * Pixels);
        for (int X = 0; X < Pixels; ++X) {
            const int SourceX = (2 * X + 1) * Picture.Width / (2 * Pixels);
            Result.Pixels[std::size_t(Y) * Pixels + X] =
                Picture.Pixels[std::size_t(SourceY) * Picture.Width + SourceX];
        }
    }
    return Result;
}

TGlyphPixels Embossed(const TGlyphPixels& Picture, std::uint32_t Light, std::uint32_t Shadow)
{
    const int Width = Picture.Width, Height = Picture.Height;
    const int Offset = std::max(1, Width / GlyphSize);
    auto Shape = [&](int X, int Y) {
        return X >= 0 && Y >= 0 && X < Width && Y < Height &&
            (Picture.Pixels[std::size_t(Y) * Width + X] >> 24) > 127;
    };
    TGlyphPixels Result {Width, Height, std::vector<std::uint32_t>(Picture.Pixels.size())};
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X) {
            std::uint32_t& Pixel = Result.Pixels[std::size_t(Y) * Width + X];
            if (Shape(X, Y))
                Pixel = Shadow;
            else if (Shape(X - Offset, Y - Offset))
                Pixel = Light;
        }
    return Result;
}
