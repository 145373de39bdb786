#pragma once

#include <cstdint>
#include <vector>

// The sizes, in pixels, at which each button picture is drawn from its vector source: the design's
// 18 at 96 dpi and the sizes of 1.25, 1.5, 1.75 and 2 times that.
inline constexpr int GlyphRenditions[] = {18, 23, 27, 32, 36};

// The picture's size on a screen Scale times as dense as 96 dpi, rounded half up.
int GlyphPixels(double Scale);

// The rendition to draw a picture of Pixels from: the one of that size, else the smallest larger
// one (reduced), else the largest.
int GlyphRendition(int Pixels);

// A picture as 32-bit words 0xAARRGGBB, not premultiplied, row after row from the top.
struct TGlyphPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

// The picture at Pixels square, each pixel taken from the nearest of the source: the renditions'
// edges are fully opaque or empty, and stay so. A missing picture stays missing.
TGlyphPixels Resampled(const TGlyphPixels& Picture, int Pixels);

// The disabled form of a picture: its shape (every pixel more than half opaque) in Shadow, over the
// same shape in Light moved down and right by one pixel per whole multiple of the design's size.
TGlyphPixels Embossed(const TGlyphPixels& Picture, std::uint32_t Light, std::uint32_t Shadow);
