// Crashes at once with an access violation that nothing handles: shows that a crash under the
// tests' wine settings ends the program with a non-zero exit code at once, rather than hanging
// in a debugger's dialog or ending with 0.

#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

int main()
{
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return 0;
}
