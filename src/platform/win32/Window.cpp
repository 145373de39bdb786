#include "platform/win32/Window.h"

#include <algorithm>

#include "platform/Dispatch.h"
#include "platform/Forms.h"

namespace {

// Control identifiers count from here in the order the design creates the controls.
constexpr int FirstControlId = 101;

} // namespace

// --- TWindow ---

TWindow::~TWindow()
{
    DestroyHandle();
}

TWindow* TWindow::FromHandle(HWND Window)
{
    // The user data is ours only in windows whose procedure is ours.
    if (!Window ||
        GetWindowLongPtrW(Window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&WindowProc))
        return nullptr;
    return reinterpret_cast<TWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

void TWindow::Attach(HWND Window)
{
    FHandle = Window;
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TWindow::Subclass(HWND Window)
{
    Attach(Window);
    FDefaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWindow::WindowProc)));
}

void TWindow::DestroyHandle()
{
    HWND Window = FHandle;
    if (!Window)
        return;
    SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
    if (FDefaultProc)
        SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FDefaultProc));
    FHandle = nullptr;
    FDefaultProc = nullptr;
    DestroyWindow(Window);
}

LRESULT TWindow::Inherited(const TMessage& Message)
{
    if (FDefaultProc)
        return CallWindowProcW(FDefaultProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
    return DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

LRESULT TWindow::WndProc(TMessage& Message)
{
    return Inherited(Message);
}

LRESULT CALLBACK TWindow::WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_NCCREATE) {
        auto* Create = reinterpret_cast<CREATESTRUCTW*>(LParam);
        if (auto* Object = static_cast<TWindow*>(Create->lpCreateParams))
            Object->Attach(Window);
    }
    TWindow* Object = FromHandle(Window);
    if (!Object)
        return DefWindowProcW(Window, Msg, WParam, LParam);
    TMessage Message {Msg, WParam, LParam};
    LRESULT Result = 0;
    // Nothing unwinds through the system's frames: whatever a message's handling lets escape
    // goes to the error report.
    if (!Dispatch([&] { Result = Object->WndProc(Message); }))
        Result = 0;
    if (Msg == WM_NCDESTROY) {
        SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
        if (Object->FDefaultProc)
            SetWindowLongPtrW(
                Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Object->FDefaultProc));
        Object->FHandle = nullptr;
        Object->FDefaultProc = nullptr;
    }
    return Result;
}

// --- TControlWindow ---

TControlWindow::TControlWindow(TControl& Control)
    : FControl(Control)
{
}

TControlWindow::~TControlWindow()
{
    DestroyHandle();
    if (FFont)
        DeleteObject(FFont);
}

void TControlWindow::Create(const wchar_t* ClassName, DWORD Style, DWORD ExStyle)
{
    TForm& Form = *FControl.Owner();
    const auto& Components = Form.Components();
    const auto Index = std::find_if(Components.begin(), Components.end(),
                           [&](const auto& Component) { return Component.get() == &FControl; }) -
        Components.begin();
    Style |= WS_CHILD | WS_CLIPSIBLINGS;
    if (FControl.Visible())
        Style |= WS_VISIBLE;
    if (!FControl.Enabled())
        Style |= WS_DISABLED;
    HWND Window =
        CreateWindowExW(ExStyle, ClassName, Utf16(FControl.Caption()).c_str(), Style, 0, 0, 0, 0,
            WindowOf(Form), reinterpret_cast<HMENU>(FirstControlId + Index), Instance(), nullptr);
    Subclass(Window);
    ApplyBounds();
}

// Placed on a group box, a control lies in the form's window at the box's place plus its own.
void TControlWindow::ApplyBounds()
{
    const TFont Font = FControl.ShownFont();
    if (Font.Height > 0) {
        HFONT Previous = FFont;
        FFont = CreateFontOf(Font, Font.Height);
        SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FFont), TRUE);
        if (Previous)
            DeleteObject(Previous);
    }
    TRect Bounds = FControl.BoundsRect();
    for (const TControl* Parent = FControl.Parent(); Parent; Parent = Parent->Parent()) {
        const TRect Place = Parent->BoundsRect();
        Bounds.Left += Place.Left;
        Bounds.Top += Place.Top;
    }
    SetWindowPos(Handle(), nullptr, Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControlWindow::Changed(TChange What)
{
    switch (What) {
    case TChange::Metrics:
        ApplyBounds();
        break;
    case TChange::Caption:
        SetWindowTextW(Handle(), Utf16(FControl.Caption()).c_str());
        break;
    case TChange::Enabled:
        EnableWindow(Handle(), FControl.Enabled());
        break;
    case TChange::Visible:
        ShowWindow(Handle(), FControl.Visible() ? SW_SHOWNA : SW_HIDE);
        break;
    case TChange::ReadOnly:
    case TChange::DefaultFrame:
        break;
    }
}

LRESULT TControlWindow::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_SETFOCUS && FControl.CanFocus()) {
        const LRESULT Result = Inherited(Message);
        FControl.Owner()->FocusChanged(&FControl);
        return Result;
    }
    return Inherited(Message);
}

bool TControlWindow::Notify(const TMessage& Message, LRESULT& Result)
{
    // Texts stand on the window's clBtnFace, in the font's colour.
    if (Message.Msg == WM_CTLCOLORSTATIC) {
        auto* DC = reinterpret_cast<HDC>(Message.WParam);
        const TColor Color = FControl.Font().Color;
        SetTextColor(DC, Color.IsSystem() ? GetSysColor(COLOR_WINDOWTEXT) : Color.Value);
        SetBkColor(DC, GetSysColor(COLOR_BTNFACE));
        Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    return false;
}

HWND WindowOf(const TControl& Control)
{
    const auto* Window = dynamic_cast<const TWindow*>(Control.Peer());
    return Window ? Window->Handle() : nullptr;
}
