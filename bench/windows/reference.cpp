// The start-up benchmark's baseline on Windows: the same window as pZarvel.exe (twelve controls
// with their geometry, fonts, captions and pictures, the same resources and manifest) written
// straight against Win32 as a plain program would be, with none of our layer: no design
// generator, no event dispatch, no message dialogs. Alt+S closes it, as it does pZarvel.exe.

#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

namespace {

enum : int { IdNumber = 100, IdOutput, IdEvaluate, IdRenew, IdInformation, IdClose };

HFONT gPlain, gItalic, gBold, gTitle;
HWND gPanel;

HFONT Arial(int Height, int Weight, bool Italic)
{
    return CreateFontW(-Height, 0, 0, 0, Weight, Italic, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
}

HWND Child(HWND Parent, const wchar_t* Class, const wchar_t* Text, DWORD Style, int Left, int Top,
    int Width, int Height, int Id, HFONT Font, DWORD ExStyle = 0)
{
    HWND w = CreateWindowExW(ExStyle, Class, Text, WS_CHILD | WS_VISIBLE | Style, Left, Top, Width,
        Height, Parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(w, WM_SETFONT, WPARAM(Font), FALSE);
    return w;
}

void PictureButton(HWND Parent, const wchar_t* Text, const wchar_t* Picture, int Left, int Top,
    int Id, DWORD Style = BS_PUSHBUTTON)
{
    HWND b = Child(Parent, L"BUTTON", Text, WS_TABSTOP | Style, Left, Top, 95, 28, Id, gPlain);
    HANDLE bitmap =
        LoadImageW(GetModuleHandleW(nullptr), Picture, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    SendMessageW(b, BM_SETIMAGE, IMAGE_BITMAP, LPARAM(bitmap));
}

void CreateControls(HWND w)
{
    gPlain = Arial(13, FW_NORMAL, false);
    gItalic = Arial(13, FW_NORMAL, true);
    gBold = Arial(13, FW_BOLD, false);
    gTitle = Arial(21, FW_BOLD, false);

    gPanel =
        Child(w, L"STATIC", L"Zarvel (V1.0)", SS_CENTER | SS_CENTERIMAGE, 9, 9, 223, 38, 0, gTitle);
    Child(w, L"STATIC", L"Kleines Demonstrationsprogramm zu grundlegendem Zarvel", SS_CENTER, 8, 65,
        225, 32, 0, gItalic);
    Child(w, L"BUTTON", L"Eingabe", BS_GROUPBOX, 8, 120, 225, 78, 0, gBold);
    Child(w, L"STATIC", L"Geben Sie einen Wert zwischen 0 und 100 ein:", SS_LEFT, 16, 148, 140, 32,
        0, gPlain);
    HWND number = Child(w, L"EDIT", L"0", WS_TABSTOP | ES_AUTOHSCROLL, 160, 161, 65, 24, IdNumber,
        gPlain, WS_EX_CLIENTEDGE);
    SendMessageW(number, EM_LIMITTEXT, 3, 0);
    PictureButton(w, L"&Auswerten", L"BKOK_18", 8, 300, IdEvaluate, BS_DEFPUSHBUTTON);
    PictureButton(w, L"&Erneut", L"BKRETRY_18", 112, 300, IdRenew);
    PictureButton(w, L"&Information", L"BKHELP_18", 8, 340, IdInformation);
    PictureButton(w, L"&Schlie\u00dfen", L"BKCLOSE_18", 112, 340, IdClose);
    Child(w, L"BUTTON", L"Ausgabe", BS_GROUPBOX, 8, 216, 225, 62, 0, gBold);
    Child(w, L"STATIC", L"Auswertung:", SS_LEFT, 16, 244, 72, 16, 0, gPlain);
    Child(w, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, 93, 241, 132, 24, IdOutput,
        gPlain, WS_EX_CLIENTEDGE);
}

LRESULT CALLBACK WindowProc(HWND w, UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_CREATE:
        CreateControls(w);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(w, &ps);
        RECT bevel = {8, 8, 233, 48};
        DrawEdge(dc, &bevel, BDR_RAISEDINNER, BF_RECT);
        EndPaint(w, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        if (HWND(lp) == gPanel) {
            SetTextColor(HDC(wp), RGB(0, 0, 128));
            SetBkColor(HDC(wp), GetSysColor(COLOR_BTNFACE));
            return LRESULT(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wp) == IdClose) {
            DestroyWindow(w);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, message, wp, lp);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSEXW c = {};
    c.cbSize = sizeof c;
    c.lpfnWndProc = WindowProc;
    c.hInstance = instance;
    c.hIcon = LoadIconW(instance, L"MAINICON");
    c.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    c.lpszClassName = L"ZarvelReference";
    RegisterClassExW(&c);

    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    RECT frame = {0, 0, 241, 378};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    HWND w = CreateWindowExW(0, c.lpszClassName, L"Zarvel (V1.0)", style,
        (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
        width, height, nullptr, nullptr, instance, nullptr);
    ShowWindow(w, show);
    HWND number = GetDlgItem(w, IdNumber);
    SetFocus(number);
    SendMessageW(number, EM_SETSEL, 0, -1);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(w, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return 0;
}
