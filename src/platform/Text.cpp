#include "platform/Text.h"

#include <array>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// The characters of the bytes 0x80 to 0x9F; 0 where the code page leaves the byte to the
// control character of the same number.
constexpr std::array<char32_t, 32> HighControls = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026,
    0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C,
    0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The code page's letters beyond Latin-1 with their other case.
struct TCasePair {
    char32_t Upper, Lower;
};
constexpr std::array<TCasePair, 4> ExtraCasePairs = {
    {{0x0160, 0x0161}, {0x0152, 0x0153}, {0x017D, 0x017E}, {0x0178, 0x00FF}}};

bool IsLatin1Upper(char32_t Code)
{
    return (Code >= U'A' && Code <= U'Z') || (Code >= 0xC0 && Code <= 0xDE && Code != 0xD7);
}

bool IsLatin1Lower(char32_t Code)
{
    return (Code >= U'a' && Code <= U'z') || (Code >= 0xE0 && Code <= 0xFE && Code != 0xF7);
}

// The length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead one.
int SequenceLength(unsigned char Lead)
{
    if (Lead < 0x80)
        return 1;
    if (Lead >= 0xC2 && Lead <= 0xDF)
        return 2;
    if (Lead >= 0xE0 && Lead <= 0xEF)
        return 3;
    if (Lead >= 0xF0 && Lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

// Malformed sequences become U+FFFD, one for each byte that starts no valid sequence.
std::u32string DecodeUtf8(std::string_view Text)
{
    std::u32string Result;
    Result.reserve(Text.size());
    for (size_t I = 0; I < Text.size();) {
        const auto Lead = static_cast<unsigned char>(Text[I]);
        const int Length = SequenceLength(Lead);
        if (Length == 1) {
            Result += Lead;
            ++I;
            continue;
        }
        char32_t Code = Length == 2 ? Lead & 0x1Fu : Length == 3 ? Lead & 0x0Fu : Lead & 0x07u;
        bool Valid = Length > 0 && I + size_t(Length) <= Text.size();
        for (int K = 1; Valid && K < Length; ++K) {
            const auto Next = static_cast<unsigned char>(Text[I + size_t(K)]);
            Valid = (Next & 0xC0) == 0x80;
            Code = Code << 6 | (Next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters.
        const char32_t Least = Length == 3 ? 0x800 : 0x10000;
        Valid = Valid && (Length == 2 || Code >= Least) && Code <= 0x10FFFF &&
            !(Code >= 0xD800 && Code <= 0xDFFF);
        Result += Valid ? Code : Replacement;
        I += Valid ? size_t(Length) : 1;
    }
    return Result;
}

std::string EncodeUtf8(char32_t Code)
{
    if (Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
        Code = Replacement;
    std::string Out;
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | Code >> 6);
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | Code >> 12);
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | Code >> 18);
        Out += static_cast<char>(0x80 | (Code >> 12 & 0x3F));
        Out += static_cast<char>(0x80 | (Code >> 6 & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
    return Out;
}

std::string EncodeUtf8(std::u32string_view Text)
{
    std::string Result;
    Result.reserve(Text.size());
    for (const char32_t Code : Text)
        Result += EncodeUtf8(Code);
    return Result;
}

bool CodePageByte(char32_t Code, char& Byte)
{
    if (Code < 0x80 || (Code >= 0xA0 && Code <= 0xFF)) {
        Byte = static_cast<char>(Code);
        return true;
    }
    for (size_t I = 0; I < HighControls.size(); ++I) {
        const char32_t Mapped = HighControls[I] ? HighControls[I] : char32_t(0x80 + I);
        // U+0080 itself is no character of the code page: its byte stands for the euro sign.
        if (Mapped == Code && Code != 0x80) {
            Byte = static_cast<char>(0x80 + I);
            return true;
        }
    }
    return false;
}

char32_t CodePageChar(char Byte)
{
    const auto Value = static_cast<unsigned char>(Byte);
    if (Value < 0x80 || Value >= 0xA0)
        return Value;
    const char32_t Mapped = HighControls[Value - 0x80u];
    return Mapped ? Mapped : Value;
}

char32_t LowerCase(char32_t Code)
{
    if (IsLatin1Upper(Code))
        return Code + 0x20;
    for (const TCasePair& Pair : ExtraCasePairs)
        if (Pair.Upper == Code)
            return Pair.Lower;
    return Code;
}

char32_t UpperCase(char32_t Code)
{
    if (IsLatin1Lower(Code))
        return Code - 0x20;
    for (const TCasePair& Pair : ExtraCasePairs)
        if (Pair.Lower == Code)
            return Pair.Upper;
    return Code;
}

char32_t AccessKey(std::string_view Caption)
{
    const std::u32string Text = DecodeUtf8(Caption);
    for (size_t I = 0; I + 1 < Text.size(); ++I) {
        if (Text[I] != U'&')
            continue;
        if (Text[I + 1] != U'&')
            return UpperCase(Text[I + 1]);
        ++I;
    }
    return 0;
}

std::string StripAccessKey(std::string_view Caption)
{
    std::string Plain;
    for (size_t I = 0; I < Caption.size(); ++I) {
        if (Caption[I] == '&' && I + 1 < Caption.size())
            ++I;
        Plain += Caption[I];
    }
    return Plain;
}

TCaptionParts SplitAccessKey(std::string_view Caption)
{
    TCaptionParts Parts;
    std::string* Part = &Parts.Before;
    const std::u32string Text = DecodeUtf8(Caption);
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] == U'&' && I + 1 < Text.size()) {
            ++I;
            if (Text[I] != U'&' && Part == &Parts.Before) {
                Parts.Key = EncodeUtf8(Text[I]);
                Part = &Parts.After;
                continue;
            }
        }
        *Part += EncodeUtf8(Text[I]);
    }
    return Parts;
}
