#include "platform/MessageBox.h"

#include "platform/Win32.h"

void ShowMessageBox(const std::string& Title, const std::string& Text, TBoxIcon Icon)
{
    // Lines are separated by a carriage return alone inside the program.
    std::wstring Lines;
    for (wchar_t C : Utf16(Text)) {
        Lines += C;
        if (C == L'\r')
            Lines += L'\n';
    }
    MessageBoxW(GetActiveWindow(), Lines.c_str(), Utf16(Title).c_str(),
        MB_OK | MB_APPLMODAL | (Icon == biError ? MB_ICONERROR : MB_ICONINFORMATION));
}
