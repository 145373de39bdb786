// Reads back, from inside the same wine prefix, what another program's windows show: every visible
// top-level window and its controls, one line each, as tab-separated key=value fields.
//
//   top    hwnd= title= class= enabled= active= focus_on_top= x= y= w= h= (client area, screen
//          coordinates) sizeable= minimizebox= maximizebox= maximized=
//   ctl    top= key= class= id= text= x= y= w= h= (relative to the top window's client area)
//          visible= enabled= readonly= default= focus= [sel=START,END for edit fields]
//   screen w= h= shadow= light= (the system's button shadow and highlight colours, as RRGGBB)
//
// key names a control by its class and its place in reading order within its window (Edit1 is
// the uppermost edit field). Texts are UTF-8 with backslash, tab, CR and LF escaped as \\ \t \r \n.
// Usage: probe.exe          (all windows)
//        probe.exe TITLE    (only the top-level windows titled exactly TITLE)
//        probe.exe --serve  (all windows for every line on the standard input, see Serve)

#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& Text)
{
    if (Text.empty())
        return {};
    const int n = WideCharToMultiByte(
        CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), int(Text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string Escaped(const std::string& Text)
{
    std::string out;
    for (char c : Text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// WM_GETTEXT, unlike GetWindowText, reaches into other processes' controls.
std::string TextOf(HWND Window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(Window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return "<no answer>";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(
        Window, WM_GETTEXT, length + 1, LPARAM(text.data()), SMTO_ABORTIFHUNG, 2000, &copied);
    text.resize(copied);
    return Escaped(Utf8(text));
}

std::string ClassOf(HWND Window)
{
    wchar_t name[256] = {};
    GetClassNameW(Window, name, 256);
    return Utf8(name);
}

struct Control {
    HWND Window;
    std::string Class;
    RECT Rect; // in the top window's client coordinates
};

BOOL CALLBACK CollectChild(HWND Window, LPARAM Param)
{
    auto& list = *reinterpret_cast<std::vector<HWND>*>(Param);
    list.push_back(Window);
    return TRUE;
}

BOOL CALLBACK CollectTop(HWND Window, LPARAM Param)
{
    if (IsWindowVisible(Window))
        reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Window);
    return TRUE;
}

void PrintTop(HWND Top)
{
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(Top, nullptr), &gui);

    RECT client = {};
    GetClientRect(Top, &client);
    POINT origin = {0, 0};
    ClientToScreen(Top, &origin);
    const LONG style = GetWindowLongW(Top, GWL_STYLE);
    std::printf("top\thwnd=%p\ttitle=%s\tclass=%s\tenabled=%d\tactive=%d\tfocus_on_top=%d\t"
                "x=%ld\ty=%ld\tw=%ld\th=%ld\tsizeable=%d\tminimizebox=%d\tmaximizebox=%d\t"
                "maximized=%d\n",
        static_cast<void*>(Top), TextOf(Top).c_str(), Escaped(ClassOf(Top)).c_str(),
        IsWindowEnabled(Top) ? 1 : 0, gui.hwndActive == Top ? 1 : 0, gui.hwndFocus == Top ? 1 : 0,
        origin.x, origin.y, client.right, client.bottom, style & WS_THICKFRAME ? 1 : 0,
        style & WS_MINIMIZEBOX ? 1 : 0, style & WS_MAXIMIZEBOX ? 1 : 0, IsZoomed(Top) ? 1 : 0);

    std::vector<HWND> children;
    EnumChildWindows(Top, CollectChild, LPARAM(&children));
    std::vector<Control> controls;
    for (HWND child : children) {
        RECT r = {};
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, Top, reinterpret_cast<POINT*>(&r), 2);
        controls.push_back({child, ClassOf(child), r});
    }
    std::stable_sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) {
        return a.Rect.top != b.Rect.top ? a.Rect.top < b.Rect.top : a.Rect.left < b.Rect.left;
    });

    std::vector<std::pair<std::string, int>> counts;
    for (const Control& c : controls) {
        int n = 1;
        auto seen = std::find_if(counts.begin(), counts.end(),
            [&](const auto& entry) { return entry.first == c.Class; });
        if (seen == counts.end())
            counts.emplace_back(c.Class, 1);
        else
            n = ++seen->second;

        const LONG style = GetWindowLongW(c.Window, GWL_STYLE);
        const bool isEdit = lstrcmpiA(c.Class.c_str(), "Edit") == 0;
        const bool isButton = lstrcmpiA(c.Class.c_str(), "Button") == 0;
        std::printf("ctl\ttop=%p\tkey=%s%d\tclass=%s\tid=%d\ttext=%s\tx=%ld\ty=%ld\tw=%ld\th=%ld\t"
                    "visible=%d\tenabled=%d\treadonly=%d\tdefault=%d\tfocus=%d",
            static_cast<void*>(Top), Escaped(c.Class).c_str(), n, Escaped(c.Class).c_str(),
            GetDlgCtrlID(c.Window), TextOf(c.Window).c_str(), c.Rect.left, c.Rect.top,
            c.Rect.right - c.Rect.left, c.Rect.bottom - c.Rect.top,
            IsWindowVisible(c.Window) ? 1 : 0, IsWindowEnabled(c.Window) ? 1 : 0,
            isEdit && (style & ES_READONLY) ? 1 : 0,
            isButton && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? 1 : 0,
            gui.hwndFocus == c.Window ? 1 : 0);
        if (isEdit) {
            DWORD_PTR sel = 0;
            SendMessageTimeoutW(c.Window, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &sel);
            std::printf("\tsel=%u,%u", unsigned(LOWORD(sel)), unsigned(HIWORD(sel)));
        }
        std::printf("\n");
    }
}

// Every visible top-level window, or those titled Title when it is not empty, then the screen.
void PrintWindows(const std::wstring& Title)
{
    std::vector<HWND> tops;
    EnumWindows(CollectTop, LPARAM(&tops));
    for (HWND top : tops) {
        if (!Title.empty()) {
            const int n = GetWindowTextLengthW(top);
            std::wstring title(size_t(n) + 1, L'\0');
            title.resize(size_t(GetWindowTextW(top, title.data(), n + 1)));
            if (title != Title)
                continue;
        }
        PrintTop(top);
    }
    auto Rgb = [](int SystemColour) {
        const COLORREF c = GetSysColor(SystemColour);
        return unsigned(GetRValue(c)) << 16 | unsigned(GetGValue(c)) << 8 | GetBValue(c);
    };
    std::printf("screen\tw=%d\th=%d\tshadow=%06x\tlight=%06x\n", GetSystemMetrics(SM_CXSCREEN),
        GetSystemMetrics(SM_CYSCREEN), Rgb(COLOR_BTNSHADOW), Rgb(COLOR_BTNHIGHLIGHT));
}

// Reads all windows again for every line on the standard input, each answer ended by a line
// "end": far quicker than a start of the probe for each read.
void Serve()
{
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
        PrintWindows(L"");
        std::printf("end\n");
        std::fflush(stdout);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Coordinates as the screen has them, at whatever pixels per inch it is set to.
    SetProcessDPIAware();
    if (argc > 1 && std::wstring(argv[1]) == L"--serve")
        Serve();
    else
        PrintWindows(argc > 1 ? argv[1] : L"");
    return 0;
}
