#include <string>

#include "platform/Backend.h"
#include "platform/Events.h"
#include "platform/Forms.h"
#include "platform/Win32.h"

namespace {

// Before anything else runs: no DLL is ever taken from the program's own folder, which is most
// often a downloads folder full of other files.
[[gnu::constructor(101)]] void SearchSystemFolderOnly()
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace

std::string ExecutablePath()
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), DWORD(Path.size()));
        if (Length < Path.size()) {
            Path.resize(Length);
            return Utf8(Path);
        }
        Path.resize(Path.size() * 2);
    }
}

namespace {

// The common controls library, loaded at run time from the system folder (a static import
// would let the loader look beside the program first).
void InitializeCommonControls()
{
    struct TInitCommonControlsEx {
        DWORD Size;
        DWORD Classes;
    };
    constexpr DWORD StandardClasses = 0x4000;
    HMODULE Library = LoadSystemLibrary(L"comctl32.dll");
    if (!Library)
        return;
    using TInit = BOOL(WINAPI*)(const TInitCommonControlsEx*);
    if (auto Init = reinterpret_cast<TInit>(
            reinterpret_cast<void*>(GetProcAddress(Library, "InitCommonControlsEx")))) {
        const TInitCommonControlsEx Params {sizeof Params, StandardClasses};
        Init(&Params);
    }
}

// A key for a window of a form goes to the form first.
bool FormKey(const MSG& Msg)
{
    if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN)
        return false;
    auto* Form = dynamic_cast<TForm*>(TWindow::FromHandle(GetAncestor(Msg.hwnd, GA_ROOT)));
    if (!Form || !IsWindowEnabled(Form->Handle()))
        return false;
    bool Handled = false;
    Dispatch([&] { Handled = Form->DialogKey({Msg.message, Msg.wParam, Msg.lParam}); });
    return Handled;
}

} // namespace

void TApplication::Initialize()
{
    InitializeCommonControls();
    // Themed push buttons draw through msimg32, and wine's uxtheme loads it on first use by the
    // plain search order, past SetDefaultDllDirectories; once loaded from the system folder it
    // is found among the loaded modules instead.
    LoadSystemLibrary(L"msimg32.dll");
}

void TApplication::Run()
{
    if (FMainForm) {
        FMainForm->Show();
        MSG Msg;
        while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
            if (FormKey(Msg))
                continue;
            TranslateMessage(&Msg);
            DispatchMessageW(&Msg);
        }
    }
    FreeForms();
}

void TApplication::Terminate()
{
    PostQuitMessage(0);
}
