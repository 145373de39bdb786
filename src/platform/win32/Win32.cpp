#include "platform/win32/Win32.h"

std::wstring Utf16(const std::string& Text)
{
    if (Text.empty())
        return {};
    const int Size = MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0);
    std::wstring Result(size_t(Size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(), Size);
    return Result;
}

std::string Utf8(const std::wstring& Text)
{
    if (Text.empty())
        return {};
    const int Size = WideCharToMultiByte(
        CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0, nullptr, nullptr);
    std::string Result(size_t(Size), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(), Size, nullptr, nullptr);
    return Result;
}

std::string WindowText(HWND Window)
{
    std::wstring Text(size_t(GetWindowTextLengthW(Window)) + 1, L'\0');
    Text.resize(size_t(GetWindowTextW(Window, Text.data(), int(Text.size()))));
    return Utf8(Text);
}

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

HMODULE LoadSystemLibrary(const wchar_t* Name)
{
    return LoadLibraryExW(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HFONT CreateFontOf(const TFont& Font, int Height)
{
    return CreateFontW(-Height, 0, 0, 0, Font.Style & fsBold ? FW_BOLD : FW_NORMAL,
        Font.Style & fsItalic ? TRUE : FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
        Utf16(Font.Name).c_str());
}
