// The careless way to load a DLL by name: the program's own folder is searched first. The
// planting test's control: beside this program, a planted DLL must be taken.

#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main()
{
    return LoadLibraryW(L"uxtheme.dll") ? 0 : 1;
}
