// A DLL that stands in for one that Windows does not protect, copied under that one's name into a
// downloads folder, as someone could leave it there. Loading it leaves a line in a marker file
// beside it (which program took which DLL), so a test can tell whether a program beside it took
// it. It has none of the real one's functions: a program that imports them cannot start with it.

#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace {

std::wstring ModulePath(HMODULE Module)
{
    std::wstring Path(MAX_PATH, L'\0');
    Path.resize(GetModuleFileNameW(Module, Path.data(), MAX_PATH));
    return Path;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE Instance, DWORD Reason, LPVOID)
{
    if (Reason != DLL_PROCESS_ATTACH)
        return TRUE;
    std::wstring Marker = ModulePath(Instance);
    const std::wstring Name = Marker.substr(Marker.find_last_of(L'\\') + 1);
    Marker.replace(Marker.find_last_of(L'\\') + 1, std::wstring::npos, L"planted-dll-loaded.txt");
    const HANDLE File = CreateFileW(Marker.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File != INVALID_HANDLE_VALUE) {
        const std::wstring Line = ModulePath(nullptr) + L" took " + Name + L"\r\n";
        DWORD Written = 0;
        WriteFile(File, Line.data(), DWORD(Line.size() * sizeof(wchar_t)), &Written, nullptr);
        CloseHandle(File);
    }
    return TRUE;
}
