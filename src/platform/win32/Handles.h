#pragma once

#include <cstdint>

// The Win32 handle types the classes hold, declared as <windows.h> declares them, so that the
// headers the program includes need not include it (Win32.h does, for the sources only).
struct HWND__;
using HWND = HWND__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HICON__;
using HICON = HICON__*;

// A window message as the window procedure receives it.
struct TMessage {
    unsigned Msg;
    uintptr_t WParam;
    intptr_t LParam;
};
