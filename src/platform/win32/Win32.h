#pragma once

// The one place that includes <windows.h>: wide-character functions throughout, no min and max
// macros, none of the rarely used parts. Only the back end's sources include it.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "platform/Graphics.h"

// Texts are UTF-8 inside the program and UTF-16 at every Win32 call.
std::wstring Utf16(const std::string& Text);
std::string Utf8(const std::wstring& Text);
std::string WindowText(HWND Window);

// The executable's module, which holds the resources.
HINSTANCE Instance();

// A system DLL outside the KnownDLLs, loaded from the system folder only, never from the
// program's own folder.
HMODULE LoadSystemLibrary(const wchar_t* Name);

// The font in its face and style, with characters Height pixels high.
HFONT CreateFontOf(const TFont& Font, int Height);

// The screen's pixels per inch went to this, as when the window moved to another screen.
void SetScreenPixelsPerInch(int PixelsPerInch);
