#include "platform/win32/FormWindow.h"

#include <memory>

#include "platform/Backend.h"
#include "platform/Dispatch.h"
#include "platform/Forms.h"
#include "platform/Frames.h"
#include "platform/StdCtrls.h"
#include "platform/win32/KeyStroke.h"

namespace {

constexpr wchar_t FormClass[] = L"TForm";

void RegisterFormClass()
{
    static const bool Registered = [] {
        WNDCLASSEXW Class {};
        Class.cbSize = sizeof Class;
        Class.lpfnWndProc = &TWindow::WindowProc;
        Class.hInstance = Instance();
        Class.hIcon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
            GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
        Class.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        Class.lpszClassName = FormClass;
        return RegisterClassExW(&Class) != 0;
    }();
    (void)Registered;
}

DWORD StyleOf(const TForm& Form)
{
    const TFrameHints Hints = Form.FrameHints();
    DWORD Style = WS_CAPTION | WS_CLIPCHILDREN;
    if (Hints.Resizable)
        Style |= WS_THICKFRAME;
    if (Hints.SystemMenu)
        Style |= WS_SYSMENU;
    if (Hints.Minimize)
        Style |= WS_MINIMIZEBOX;
    if (Hints.Maximize)
        Style |= WS_MAXIMIZEBOX;
    return Style;
}

// The frame's width on each side of the client area.
TFrameExtents FrameExtents(DWORD Style)
{
    RECT Frame {0, 0, 0, 0};
    AdjustWindowRectEx(&Frame, Style, FALSE, 0);
    return {int(-Frame.left), int(-Frame.top), int(Frame.right), int(Frame.bottom)};
}

// The window's outer size for the form's client area.
SIZE FrameSize(const TForm& Form, DWORD Style)
{
    const TRect Client = Form.BoundsRect();
    const TFrameExtents Frame = FrameExtents(Style);
    return {Frame.Left + Client.Width + Frame.Right, Frame.Top + Client.Height + Frame.Bottom};
}

} // namespace

TFormWindow::TFormWindow(TForm& Form)
    : FForm(Form)
{
    RegisterFormClass();
    const DWORD Style = StyleOf(Form);
    const SIZE Size = FrameSize(Form, Style);
    int Left = CW_USEDEFAULT, Top = CW_USEDEFAULT;
    if (Form.Position() == poScreenCenter) {
        const TRect Client = Form.BoundsRect();
        const TRect Centred = CentredFrame(
            Backend::Screen().WorkArea, Client.Width, Client.Height, FrameExtents(Style));
        Left = Centred.Left;
        Top = Centred.Top;
    }
    CreateWindowExW(0, FormClass, Utf16(Form.Caption()).c_str(), Style, Left, Top, Size.cx, Size.cy,
        nullptr, nullptr, Instance(), static_cast<TWindow*>(this));
}

void TFormWindow::Update(TChange What)
{
    if (!Handle())
        return;
    if (What == TChange::Caption) {
        SetWindowTextW(Handle(), Utf16(FForm.Caption()).c_str());
    } else if (What == TChange::Metrics) {
        const SIZE Size = FrameSize(FForm, DWORD(GetWindowLongPtrW(Handle(), GWL_STYLE)));
        SetWindowPos(
            Handle(), nullptr, 0, 0, Size.cx, Size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TFormWindow::Focus()
{
    if (Handle())
        SetFocus(Handle());
}

void TFormWindow::Show()
{
    // Group boxes lie beneath the controls placed on them.
    for (const auto& Control : FForm.Components())
        if (dynamic_cast<TGroupBox*>(Control.get()))
            SetWindowPos(WindowOf(*Control), HWND_BOTTOM, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
}

bool TFormWindow::FormKey(const MSG& Msg)
{
    if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN)
        return false;
    HWND Root = GetAncestor(Msg.hwnd, GA_ROOT);
    auto* Window = dynamic_cast<TFormWindow*>(FromHandle(Root));
    if (!Window || !IsWindowEnabled(Root))
        return false;
    bool Taken = false;
    Dispatch([&] { Taken = Window->FForm.KeyDown(KeyStroke(Msg)); });
    return Taken;
}

// Moved to a screen of other pixels per inch: the design scaled anew, in the place the system
// suggests.
void TFormWindow::DpiChanged(int PixelsPerInch, const RECT& Suggested)
{
    SetScreenPixelsPerInch(PixelsPerInch);
    FForm.ScreenChanged();
    SetWindowPos(Handle(), nullptr, Suggested.left, Suggested.top, Suggested.right - Suggested.left,
        Suggested.bottom - Suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A control's message about itself goes to its peer.
LRESULT TFormWindow::Notified(TMessage& Message)
{
    HWND From = Message.Msg == WM_DRAWITEM
        ? reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hwndItem
        : reinterpret_cast<HWND>(Message.LParam);
    LRESULT Result = 0;
    if (auto* Control = dynamic_cast<TControlWindow*>(FromHandle(From));
        Control && Control->Notify(Message, Result))
        return Result;
    if (Message.Msg == WM_CTLCOLORSTATIC) {
        SetBkColor(reinterpret_cast<HDC>(Message.WParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return Inherited(Message);
}

LRESULT TFormWindow::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM:
        return Notified(Message);
    // The form says where the focus goes on every activation, the first and each later one.
    case WM_ACTIVATE:
        if (HIWORD(Message.WParam))
            break;
        if (LOWORD(Message.WParam) != WA_INACTIVE)
            FForm.Activated();
        return 0;
    case WM_SETFOCUS:
        FForm.FocusChanged(nullptr);
        break;
    case WM_DPICHANGED:
        DpiChanged(HIWORD(Message.WParam), *reinterpret_cast<const RECT*>(Message.LParam));
        return 0;
    case WM_CLOSE:
        if (!FForm.CloseRequested())
            return 0;
        break;
    default:
        break;
    }
    return Inherited(Message);
}

std::unique_ptr<TFormPeer> Backend::MakePeer(TForm& Form)
{
    return std::make_unique<TFormWindow>(Form);
}
