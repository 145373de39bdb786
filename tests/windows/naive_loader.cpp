// The careless way to load a DLL by name: the program's own folder is searched first. The
// planting test's control: beside this program, each planted DLL named on the command line must
// be taken. Exit code 0 when every one of them loaded.

#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main(int argc, char** argv)
{
    int Failed = 0;
    for (int I = 1; I < argc; ++I)
        Failed += LoadLibraryA(argv[I]) ? 0 : 1;
    return Failed;
}
