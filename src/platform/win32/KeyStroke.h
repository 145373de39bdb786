#pragma once

#include "platform/Keys.h"
#include "platform/win32/Win32.h"

// A WM_KEYDOWN or WM_SYSKEYDOWN as the platform's rules describe it.
TKeyStroke KeyStroke(const MSG& Msg);
