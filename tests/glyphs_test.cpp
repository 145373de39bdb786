#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Glyphs.h"

namespace {

constexpr std::uint32_t kLight = 0xffffffff;
constexpr std::uint32_t kShadow = 0xff808080;

// A picture drawn as rows of characters: '#' opaque green, '+' mostly opaque red, '-' mostly
// transparent blue, '.' empty.
TGlyphPixels Picture(const std::vector<std::string>& Rows)
{
    TGlyphPixels Result {int(Rows[0].size()), int(Rows.size()), {}};
    for (const std::string& Row : Rows)
        for (const char C : Row)
            Result.Pixels.push_back(C == '#' ? 0xff1fa81f
                    : C == '+'               ? 0x80ff0000
                    : C == '-'               ? 0x7f0000ff
                                             : 0);
    return Result;
}

// The embossed picture as rows: 'S' the shadow, 'L' the light, '.' empty, '?' anything else.
std::vector<std::string> Drawn(const TGlyphPixels& Image)
{
    std::vector<std::string> Rows;
    for (int Y = 0; Y < Image.Height; ++Y) {
        std::string Row;
        for (int X = 0; X < Image.Width; ++X) {
            const std::uint32_t P = Image.Pixels[std::size_t(Y) * Image.Width + X];
            Row += P == kShadow ? 'S' : P == kLight ? 'L' : P == 0 ? '.' : '?';
        }
        Rows.push_back(Row);
    }
    return Rows;
}

TEST(GlyphSizeTest, EachScaleOfTheDesktopsHasARenditionOfItsOwn)
{
    const struct {
        double Scale;
        int Pixels;
    } kScales[] = {{1.0, 18}, {1.25, 23}, {1.5, 27}, {1.75, 32}, {2.0, 36}};
    for (const auto& Case : kScales) {
        SCOPED_TRACE(Case.Scale);
        EXPECT_EQ(GlyphPixels(Case.Scale), Case.Pixels);
        EXPECT_EQ(GlyphRendition(Case.Pixels), Case.Pixels);
    }
}

TEST(GlyphSizeTest, BetweenRenditionsTheNextLargerIsReduced)
{
    const struct {
        int Pixels;
        int Rendition;
    } kSizes[] = {{12, 18}, {19, 23}, {22, 23}, {24, 27}, {33, 36}, {45, 36}, {72, 36}};
    for (const auto& Case : kSizes) {
        SCOPED_TRACE(Case.Pixels);
        EXPECT_EQ(GlyphRendition(Case.Pixels), Case.Rendition);
    }
}

TEST(GlyphResampleTest, KeepsEdgesCrispTheExactSizeUntouchedAndNothingMissing)
{
    const TGlyphPixels Source = Picture({"##..", "##..", "....", "...#"});
    EXPECT_EQ(Resampled(Source, 4).Pixels, Source.Pixels);
    EXPECT_EQ(Resampled(Source, 2).Pixels, Picture({"#.", ".#"}).Pixels);
    const TGlyphPixels Larger = Resampled(Picture({"#.", ".#"}), 3);
    EXPECT_EQ(Larger.Width, 3);
    EXPECT_EQ(Larger.Pixels, Picture({"#..", ".##", ".##"}).Pixels);
    EXPECT_TRUE(Resampled(TGlyphPixels {}, 27).Pixels.empty());
}

// The shape takes the shadow whatever its colours; its copy moved one pixel down and right shows
// light only where the shape is not, and what falls off the square is cut.
TEST(GlyphEmbossTest, ShapeInShadowOverItsLightCopyBelowRight)
{
    const TGlyphPixels Source = Picture({
        "#+-...",
        "##....",
        "......",
        ".....#",
    });
    const std::vector<std::string> Expected = {
        "SS....",
        "SSL...",
        ".LL...",
        ".....S",
    };
    EXPECT_EQ(Drawn(Embossed(Source, kLight, kShadow)), Expected);
}

TEST(GlyphEmbossTest, TheLightMovesOnePixelPerWholeDesignSize)
{
    const struct {
        int Pixels;
        int Offset;
    } kSizes[] = {{18, 1}, {23, 1}, {27, 1}, {32, 1}, {36, 2}};
    for (const auto& Case : kSizes) {
        SCOPED_TRACE(Case.Pixels);
        TGlyphPixels Source {Case.Pixels, Case.Pixels,
            std::vector<std::uint32_t>(std::size_t(Case.Pixels) * Case.Pixels)};
        const auto At = [&](int X, int Y) { return std::size_t(Y) * Case.Pixels + X; };
        Source.Pixels[At(5, 5)] = 0xff000000;
        const TGlyphPixels Result = Embossed(Source, kLight, kShadow);
        EXPECT_EQ(Result.Pixels[At(5, 5)], kShadow);
        EXPECT_EQ(Result.Pixels[At(5 + Case.Offset, 5 + Case.Offset)], kLight);
        const std::size_t Shown = std::count_if(
            Result.Pixels.begin(), Result.Pixels.end(), [](std::uint32_t P) { return P != 0; });
        EXPECT_EQ(Shown, 2U);
    }
}

} // namespace
