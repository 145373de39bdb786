#pragma once

#include <cstdint>
#include <string>
#include <utility>

// Font styles as the design names them (a set, combined with |).
enum TFontStyle { fsBold = 1, fsItalic = 2 };

// A colour as red, green and blue; the default stands for the system's window text colour.
struct TColor {
    TColor() = default;
    constexpr TColor(int Red, int Green, int Blue)
        : Value(uint32_t(Red) | uint32_t(Green) << 8 | uint32_t(Blue) << 16)
    {
    }
    bool IsSystem() const { return Value == WindowText; }
    int Red() const { return int(Value & 0xFF); }
    int Green() const { return int(Value >> 8 & 0xFF); }
    int Blue() const { return int(Value >> 16 & 0xFF); }

    static constexpr uint32_t WindowText = 0xFF000000;
    uint32_t Value = WindowText;
};

// A font as the design gives it: its character height in pixels at the design's resolution.
struct TFont {
    TFont() = default;
    TFont(std::string Name, int Height, int Style, TColor Color = {})
        : Name(std::move(Name))
        , Height(Height)
        , Style(Style)
        , Color(Color)
    {
    }

    std::string Name;
    int Height = 0;
    int Style = 0;
    TColor Color;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A rectangle in pixels: a control's place within its parent, or a part of a control's face.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const TRect&) const = default;
};
