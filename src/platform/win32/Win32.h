#pragma once

// The one place that includes <windows.h>: wide-character functions throughout, no min and max
// macros, none of the rarely used parts.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

// Texts are UTF-8 inside the program and UTF-16 at every Win32 call.
std::wstring Utf16(const std::string& Text);
std::string Utf8(const std::wstring& Text);

// The executable's module, which holds the resources.
HINSTANCE Instance();

// A system DLL outside the KnownDLLs, loaded from the system folder only, never from the
// program's own folder.
HMODULE LoadSystemLibrary(const wchar_t* Name);
