#include <algorithm>
#include <vector>

#include "platform/Backend.h"
#include "platform/Dispatch.h"
#include "platform/Forms.h"
#include "platform/MessageBox.h"
#include "platform/win32/Window.h"

namespace {

constexpr int IconSize = 32;
constexpr int Margin = 16;
constexpr int BottomMargin = 12;
constexpr int Spacing = 16;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
// The identifiers Windows' own message box gives its icon and its text.
constexpr int IconId = 20;
constexpr int TextId = 0xFFFF;

struct TBox {
    std::wstring Text;
    TBoxIcon Icon;
    HFONT Font = nullptr;
};

int Scaled(int Value, int PixelsPerInch)
{
    return MulDiv(Value, PixelsPerInch, 96);
}

// Lays the box out once its window exists: the text as wide as its longest line, but never wider
// than half the screen (longer lines wrap), the icon left of it, "OK" centred below, and the whole
// box centred on the screen.
void Layout(HWND Box, TBox& Params)
{
    HDC Screen = GetDC(nullptr);
    const int PixelsPerInch = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    auto S = [&](int Value) { return Scaled(Value, PixelsPerInch); };

    NONCLIENTMETRICSW Metrics {};
    Metrics.cbSize = sizeof Metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0);
    Params.Font = CreateFontIndirectW(&Metrics.lfMessageFont);

    const int Limit = MessageTextWidthLimit(GetSystemMetrics(SM_CXSCREEN));
    HDC DC = GetDC(Box);
    HGDIOBJ Previous = SelectObject(DC, Params.Font);
    const UINT Format = DT_NOPREFIX | DT_EXPANDTABS;
    RECT Text {0, 0, 0, 0};
    DrawTextW(DC, Params.Text.c_str(), int(Params.Text.size()), &Text, DT_CALCRECT | Format);
    if (Text.right > Limit) {
        Text = {0, 0, Limit, 0};
        DrawTextW(DC, Params.Text.c_str(), int(Params.Text.size()), &Text,
            DT_CALCRECT | DT_WORDBREAK | Format);
    }
    SelectObject(DC, Previous);
    ReleaseDC(Box, DC);

    const int Icon = S(IconSize);
    const int TextLeft = S(Margin) + Icon + S(Spacing);
    const int TextTop = S(Margin) + std::max(0, (Icon - int(Text.bottom)) / 2);
    const int Bottom = std::max(S(Margin) + Icon, TextTop + int(Text.bottom));
    const int ClientWidth =
        std::max(TextLeft + int(Text.right) + S(Margin), S(ButtonWidth) + 2 * S(Margin));
    const int ButtonTop = Bottom + S(Spacing);
    const int ClientHeight = ButtonTop + S(ButtonHeight) + S(BottomMargin);

    HWND IconControl =
        CreateWindowExW(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_ICON, S(Margin),
            S(Margin), Icon, Icon, Box, reinterpret_cast<HMENU>(IconId), Instance(), nullptr);
    const wchar_t* IconName = Params.Icon == biError ? IDI_ERROR : IDI_INFORMATION;
    SendMessageW(IconControl, STM_SETICON,
        reinterpret_cast<WPARAM>(LoadImageW(nullptr, IconName, IMAGE_ICON, Icon, Icon, LR_SHARED)),
        0);
    HWND TextControl = CreateWindowExW(0, L"STATIC", Params.Text.c_str(),
        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, TextLeft, TextTop,
        Text.right, Text.bottom, Box, reinterpret_cast<HMENU>(TextId), Instance(), nullptr);
    HWND Ok =
        CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
            (ClientWidth - S(ButtonWidth)) / 2, ButtonTop, S(ButtonWidth), S(ButtonHeight), Box,
            reinterpret_cast<HMENU>(IDOK), Instance(), nullptr);
    for (HWND Control : {TextControl, Ok})
        SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Params.Font), FALSE);

    RECT Frame {0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&Frame, DWORD(GetWindowLongPtrW(Box, GWL_STYLE)), FALSE,
        DWORD(GetWindowLongPtrW(Box, GWL_EXSTYLE)));
    const int Width = Frame.right - Frame.left;
    const int Height = Frame.bottom - Frame.top;
    SetWindowPos(Box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - Width) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - Height) / 2, Width, Height, SWP_NOZORDER);
    SetFocus(Ok);
}

// The dialog manager gives the box its keys: Enter and Space click "OK", Escape and the title
// bar's close cancel, which dismisses it just as well.
INT_PTR CALLBACK BoxProc(HWND Box, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    switch (Msg) {
    case WM_INITDIALOG:
        // A box that cannot be laid out is reported like any other failure, and goes.
        if (!Dispatch([&] { Layout(Box, *reinterpret_cast<TBox*>(LParam)); }))
            EndDialog(Box, IDCANCEL);
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(WParam) == IDOK || LOWORD(WParam) == IDCANCEL) {
            EndDialog(Box, IDOK);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// A dialog template with no controls: the box makes its own once it knows its text's size.
std::vector<WORD> Template(const std::wstring& Title)
{
    std::vector<WORD> Words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    auto* Dialog = reinterpret_cast<DLGTEMPLATE*>(Words.data());
    Dialog->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    Dialog->dwExtendedStyle = WS_EX_DLGMODALFRAME;
    Words.push_back(0); // no menu
    Words.push_back(0); // the dialog class
    Words.insert(Words.end(), Title.begin(), Title.end());
    Words.push_back(0);
    return Words;
}

} // namespace

void Backend::RunMessageBox(const TMessageBox& Box)
{
    TBox Params;
    for (size_t I = 0; I < Box.Lines.size(); ++I)
        Params.Text += (I > 0 ? L"\r\n" : L"") + Utf16(Box.Lines[I]);
    Params.Icon = Box.Icon;
    const std::vector<WORD> Dialog = Template(Utf16(Box.Title));
    // The owner stays disabled while the box is shown.
    HWND Owner = Box.Owner ? WindowOf(*Box.Owner) : nullptr;
    DialogBoxIndirectParamW(Instance(), reinterpret_cast<const DLGTEMPLATE*>(Dialog.data()), Owner,
        &BoxProc, reinterpret_cast<LPARAM>(&Params));
    if (Params.Font)
        DeleteObject(Params.Font);
}
