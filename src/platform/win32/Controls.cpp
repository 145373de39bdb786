#include "platform/Controls.h"

#include "platform/Forms.h"
#include "platform/Win32.h"

std::wstring Utf16(const std::string& Text)
{
    if (Text.empty())
        return {};
    const int Size = MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0);
    std::wstring Result(size_t(Size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(), Size);
    return Result;
}

std::string Utf8(const std::wstring& Text)
{
    if (Text.empty())
        return {};
    const int Size = WideCharToMultiByte(
        CP_UTF8, 0, Text.data(), int(Text.size()), nullptr, 0, nullptr, nullptr);
    std::string Result(size_t(Size), '\0');
    WideCharToMultiByte(
        CP_UTF8, 0, Text.data(), int(Text.size()), Result.data(), Size, nullptr, nullptr);
    return Result;
}

HINSTANCE Instance()
{
    return GetModuleHandleW(nullptr);
}

HMODULE LoadSystemLibrary(const wchar_t* Name)
{
    return LoadLibraryExW(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// --- TWindow ---

TWindow::~TWindow()
{
    if (FHandle) {
        SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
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

intptr_t TWindow::Inherited(const TMessage& Message)
{
    if (FDefaultProc)
        return CallWindowProcW(FDefaultProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
    return DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

intptr_t TWindow::WndProc(TMessage& Message)
{
    return Inherited(Message);
}

intptr_t __stdcall TWindow::WindowProc(HWND Window, unsigned Msg, uintptr_t WParam, intptr_t LParam)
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

// --- TControl ---

TControl::TControl(TForm* Owner)
    : FOwner(Owner)
{
    Owner->InsertComponent(this);
}

TControl::~TControl()
{
    if (FFontHandle)
        DeleteObject(FFontHandle);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    FLeft = Left;
    FTop = Top;
    FWidth = Width;
    FHeight = Height;
    if (Handle()) {
        int X = Scale(Left), Y = Scale(Top);
        for (TControl* P = FParent; P; P = P->FParent) {
            X += P->Scale(P->FLeft);
            Y += P->Scale(P->FTop);
        }
        SetWindowPos(
            Handle(), nullptr, X, Y, Scale(Width), Scale(Height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TControl::SetCaption(const std::string& Caption)
{
    FCaption = Caption;
    if (Handle()) {
        SetWindowTextW(Handle(), Utf16(Caption).c_str());
        AdjustBounds();
    }
}

std::string TControl::Caption() const
{
    if (!Handle())
        return FCaption;
    std::wstring Text(size_t(GetWindowTextLengthW(Handle())) + 1, L'\0');
    Text.resize(size_t(GetWindowTextW(Handle(), Text.data(), int(Text.size()))));
    return Utf8(Text);
}

bool TControl::Enabled() const
{
    return FEnabled;
}

void TControl::SetEnabled(bool Enabled)
{
    FEnabled = Enabled;
    if (Handle())
        EnableWindow(Handle(), Enabled);
}

bool TControl::Focused() const
{
    return Handle() && GetFocus() == Handle();
}

int TControl::Scale(int Value) const
{
    return FScale.Apply(Value);
}

int TControl::ScaledFontHeight() const
{
    return FScale.ApplyToFont(FFont.Height);
}

void TControl::CreateHandle(const TScale& Scale, int Id)
{
    const TCreateParams Params = CreateParams();
    HWND Window = CreateWindowExW(Params.ExStyle, Params.ClassName, Utf16(FCaption).c_str(),
        Params.Style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (FEnabled ? 0 : WS_DISABLED), 0, 0,
        0, 0, FOwner->Handle(), reinterpret_cast<HMENU>(intptr_t(Id)), Instance(), nullptr);
    Subclass(Window);
    HandleCreated();
    ChangeScale(Scale);
}

void TControl::ChangeScale(const TScale& Scale)
{
    FScale = Scale;
    HFONT Previous = FFontHandle;
    FFontHandle = nullptr;
    if (FFont.Height > 0) {
        const int Style = FFont.Style;
        FFontHandle = CreateFontW(-ScaledFontHeight(), 0, 0, 0,
            Style & fsBold ? FW_BOLD : FW_NORMAL, Style & fsItalic ? TRUE : FALSE, FALSE, FALSE,
            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
            DEFAULT_PITCH | FF_DONTCARE, Utf16(FFont.Name).c_str());
        SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FFontHandle), TRUE);
    }
    if (Previous)
        DeleteObject(Previous);
    SetBounds(FLeft, FTop, FWidth, FHeight);
    AdjustBounds();
}

bool TControl::Notify(const TMessage& Message, intptr_t& Result)
{
    // Texts stand on the window's clBtnFace, in the font's colour.
    if (Message.Msg == WM_CTLCOLORSTATIC) {
        auto* DC = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(
            DC, FFont.Color.IsSystem() ? GetSysColor(COLOR_WINDOWTEXT) : FFont.Color.Value);
        SetBkColor(DC, GetSysColor(COLOR_BTNFACE));
        Result = reinterpret_cast<intptr_t>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    return false;
}
