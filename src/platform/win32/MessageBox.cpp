#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Dispatch.h"
#include "platform/Forms.h"
#include "platform/Frames.h"
#include "platform/MessageBox.h"
#include "platform/win32/KeyStroke.h"
#include "platform/win32/Window.h"

namespace {

// The identifiers Windows' own message box gives its icon and its text.
constexpr int IconId = 20;
constexpr int TextId = 0xFFFF;

struct TBox {
    const TMessageBox& Box;
    std::wstring Text;
    HFONT Font = nullptr;
};

// The text's extent in the box's font: as wide as its longest line, but never wider than the
// box's limit, beyond which it wraps.
SIZE MeasureText(HWND Box, const TBox& Params)
{
    HDC DC = GetDC(Box);
    HGDIOBJ Previous = SelectObject(DC, Params.Font);
    const UINT Format = DT_NOPREFIX | DT_EXPANDTABS;
    RECT Text {0, 0, 0, 0};
    DrawTextW(DC, Params.Text.c_str(), int(Params.Text.size()), &Text, DT_CALCRECT | Format);
    if (Text.right > Params.Box.TextWidthLimit) {
        Text = {0, 0, Params.Box.TextWidthLimit, 0};
        DrawTextW(DC, Params.Text.c_str(), int(Params.Text.size()), &Text,
            DT_CALCRECT | DT_WORDBREAK | Format);
    }
    SelectObject(DC, Previous);
    ReleaseDC(Box, DC);
    return {Text.right, Text.bottom};
}

HWND MakeChild(
    HWND Box, const wchar_t* Class, const wchar_t* Text, DWORD Style, const TRect& At, int Id)
{
    return CreateWindowExW(0, Class, Text, WS_CHILD | WS_VISIBLE | Style, At.Left, At.Top, At.Width,
        At.Height, Box, reinterpret_cast<HMENU>(INT_PTR(Id)), Instance(), nullptr);
}

WNDPROC ButtonProc = nullptr;

// A blank in a chord clicks no button, as on the form.
LRESULT CALLBACK OkProc(HWND Ok, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if ((Msg == WM_KEYDOWN || Msg == WM_KEYUP) && WParam == VK_SPACE &&
        !PressesButton(KeyStroke({Ok, Msg, WParam, LParam, 0, {}})))
        return 0;
    return CallWindowProcW(ButtonProc, Ok, Msg, WParam, LParam);
}

// Lays the box out as the platform says once its window exists, in the system's message font,
// and centres it on the screen.
void Layout(HWND Box, TBox& Params)
{
    NONCLIENTMETRICSW Metrics {};
    Metrics.cbSize = sizeof Metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0);
    Params.Font = CreateFontIndirectW(&Metrics.lfMessageFont);
    const SIZE Text = MeasureText(Box, Params);
    const TBoxLayout Layout = Params.Box.Layout(Text.cx, Text.cy);

    HWND IconControl = MakeChild(Box, L"STATIC", nullptr, SS_ICON, Layout.Icon, IconId);
    const wchar_t* IconName = Params.Box.Icon == biError ? IDI_ERROR : IDI_INFORMATION;
    SendMessageW(IconControl, STM_SETICON,
        reinterpret_cast<WPARAM>(LoadImageW(
            nullptr, IconName, IMAGE_ICON, Layout.Icon.Width, Layout.Icon.Height, LR_SHARED)),
        0);
    HWND TextControl = MakeChild(Box, L"STATIC", Params.Text.c_str(),
        SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, Layout.Text, TextId);
    HWND Ok = MakeChild(Box, L"BUTTON", Utf16(Params.Box.Button).c_str(),
        WS_TABSTOP | BS_DEFPUSHBUTTON, Layout.Button, IDOK);
    ButtonProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Ok, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OkProc)));
    for (HWND Control : {TextControl, Ok})
        SendMessageW(Control, WM_SETFONT, reinterpret_cast<WPARAM>(Params.Font), FALSE);

    RECT Frame {0, 0, Layout.Width, Layout.Height};
    AdjustWindowRectEx(&Frame, DWORD(GetWindowLongPtrW(Box, GWL_STYLE)), FALSE,
        DWORD(GetWindowLongPtrW(Box, GWL_EXSTYLE)));
    const TFrameExtents Extents {int(-Frame.left), int(-Frame.top), int(Frame.right) - Layout.Width,
        int(Frame.bottom) - Layout.Height};
    const TRect At = CentredFrame(Backend::Screen().WorkArea, Layout.Width, Layout.Height, Extents);
    SetWindowPos(Box, nullptr, At.Left, At.Top, At.Width, At.Height, SWP_NOZORDER);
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
    TBox Params {Box, {}, nullptr};
    for (size_t I = 0; I < Box.Lines.size(); ++I)
        Params.Text += (I > 0 ? L"\r\n" : L"") + Utf16(Box.Lines[I]);
    const std::vector<WORD> Dialog = Template(Utf16(Box.Title));
    // The owner stays disabled while the box is shown.
    HWND Owner = Box.Owner ? WindowOf(*Box.Owner) : nullptr;
    DialogBoxIndirectParamW(Instance(), reinterpret_cast<const DLGTEMPLATE*>(Dialog.data()), Owner,
        &BoxProc, reinterpret_cast<LPARAM>(&Params));
    if (Params.Font)
        DeleteObject(Params.Font);
}
