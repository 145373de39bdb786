#pragma once

#include <string>
#include <string_view>

// Text as the platform's rules see it. Strings hold UTF-8; a character typed into a control is
// judged by its byte in the Western European code page (Windows-1252), as the program's strings
// are of that code page.

std::u32string DecodeUtf8(std::string_view Text);
std::string EncodeUtf8(std::u32string_view Text);
std::string EncodeUtf8(char32_t Code);

// The code page's byte for a character; false for a character the code page lacks.
bool CodePageByte(char32_t Code, char& Byte);
// The character a byte of the code page stands for.
char32_t CodePageChar(char Byte);

// Case as the code page's letters have it; other characters are left as they are.
char32_t LowerCase(char32_t Code);
char32_t UpperCase(char32_t Code);

// The letter after the first single "&" of a caption, in upper case; 0 when there is none.
// "&&" stands for a literal "&".
char32_t AccessKey(std::string_view Caption);
// The caption as shown without its marks and as read aloud.
std::string StripAccessKey(std::string_view Caption);

// The shown caption around its access letter, which is drawn underlined; Key is empty when the
// caption has none.
struct TCaptionParts {
    std::string Before;
    std::string Key;
    std::string After;
};
TCaptionParts SplitAccessKey(std::string_view Caption);
