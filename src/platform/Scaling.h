#pragma once

// How a design made at one resolution and text height is shown on a screen: one ratio for
// everything, from the screen's pixels per inch and the window font's text height there.
struct TScale {
    int Numerator = 1;
    int Denominator = 1;

    // Positions and sizes: rounded to the nearest pixel, halves away from zero.
    int Apply(int Value) const;
    // Font heights: rounded down, so that a text never grows past the room the design gave it
    // and wraps where the design does not.
    int ApplyToFont(int Height) const;
    bool IsIdentity() const { return Numerator == Denominator; }
};

// The design's scale: the screen's pixels per inch over the design's, and, where the window
// font's text height on the screen differs from the design's, the ratio of the two as well.
// A text height of 0 (not measured) leaves that part out.
TScale DesignScale(
    int ScreenPixelsPerInch, int DesignPixelsPerInch, int TextHeight, int DesignTextHeight);

// The pixels per inch at which a design made at DesignPixelsPerInch is laid out on a touch
// screen ScreenWidth pixels wide: the fewest that make a target TargetHeight design pixels high
// big enough for a finger, or, where the design (DesignWidth wide) would then not fit the width,
// the most at which it fits. The text heights are DesignScale's.
int TouchPixelsPerInch(int DesignPixelsPerInch, int TextHeight, int DesignTextHeight,
    int DesignWidth, int TargetHeight, int ScreenWidth);

// The platform's text height of a font: its ascent and its descent, each rounded up.
int TextHeight(double Ascent, double Descent);
