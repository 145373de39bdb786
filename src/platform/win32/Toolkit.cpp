#include <string>

#include "platform/Backend.h"
#include "platform/win32/FormWindow.h"
#include "platform/win32/Win32.h"

namespace {

// Before anything else runs: no DLL is ever taken from the program's own folder, which is most
// often a downloads folder full of other files.
[[gnu::constructor(101)]] void SearchSystemFolderOnly()
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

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

// The screen's pixels per inch; 0 until first asked.
int ScreenPixelsPerInch = 0;

// The screen's DC with the font selected, for as long as it lives.
class TFontOnScreen {
public:
    explicit TFontOnScreen(HFONT Font)
        : FFont(Font)
        , FDC(GetDC(nullptr))
        , FPrevious(SelectObject(FDC, Font))
    {
    }
    ~TFontOnScreen()
    {
        SelectObject(FDC, FPrevious);
        ReleaseDC(nullptr, FDC);
        DeleteObject(FFont);
    }
    TFontOnScreen(const TFontOnScreen&) = delete;
    TFontOnScreen& operator=(const TFontOnScreen&) = delete;

    HDC DC() const { return FDC; }

private:
    HFONT FFont;
    HDC FDC;
    HGDIOBJ FPrevious;
};

} // namespace

void SetScreenPixelsPerInch(int PixelsPerInch)
{
    ScreenPixelsPerInch = PixelsPerInch;
}

namespace Backend {

void Start()
{
    InitializeCommonControls();
    // Themed push buttons draw through msimg32, and wine's uxtheme loads it on first use by the
    // plain search order, past SetDefaultDllDirectories; once loaded from the system folder it
    // is found among the loaded modules instead.
    LoadSystemLibrary(L"msimg32.dll");
}

void Run()
{
    MSG Msg;
    while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
        if (TFormWindow::FormKey(Msg))
            continue;
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
}

void Quit()
{
    PostQuitMessage(0);
}

// The windows have gone with their forms; nothing else is left to end.
void Stop()
{
}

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

TScreen Screen()
{
    if (ScreenPixelsPerInch == 0) {
        HDC DC = GetDC(nullptr);
        ScreenPixelsPerInch = GetDeviceCaps(DC, LOGPIXELSY);
        ReleaseDC(nullptr, DC);
    }
    RECT Work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
    return {
        ScreenPixelsPerInch, {Work.left, Work.top, Work.right - Work.left, Work.bottom - Work.top}};
}

// The extent as DrawText lays the text out; ascent and descent measured at 64 times the size, so
// that their rounding is of the font's own proportions, not of the pixels the rasteriser gives a
// small size.
TTextExtent MeasureText(const TFont& Font, const std::string& Text, int WrapWidth)
{
    constexpr int Precision = 64;
    TTextExtent Extent;
    {
        const TFontOnScreen Shown(CreateFontOf(Font, Font.Height));
        const std::wstring Wide = Utf16(Text);
        RECT Bounds {0, 0, WrapWidth, 0};
        DrawTextW(Shown.DC(), Wide.c_str(), int(Wide.size()), &Bounds,
            DT_CALCRECT | DT_NOPREFIX | (WrapWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        Extent.Width = Bounds.right;
        Extent.Height = Bounds.bottom;
    }
    const TFontOnScreen Large(CreateFontOf(Font, Font.Height * Precision));
    TEXTMETRICW Metrics {};
    GetTextMetricsW(Large.DC(), &Metrics);
    Extent.Ascent = double(Metrics.tmAscent) / Precision;
    Extent.Descent = double(Metrics.tmDescent) / Precision;
    return Extent;
}

} // namespace Backend
