#include "platform/Forms.h"

#include <algorithm>

#include "platform/Buttons.h"
#include "platform/MessageBox.h"
#include "platform/StdCtrls.h"
#include "platform/Win32.h"

namespace {

constexpr wchar_t FormClass[] = L"TForm";
// Control identifiers count from here in the order the design creates the controls.
constexpr int FirstControlId = 101;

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

int ScreenPixelsPerInch()
{
    HDC Screen = GetDC(nullptr);
    const int PixelsPerInch = GetDeviceCaps(Screen, LOGPIXELSY);
    ReleaseDC(nullptr, Screen);
    return PixelsPerInch;
}

// The platform's text height of a font, measured at 64 times the size, so that the rounding is of
// the font's own proportions, not of the pixels the rasteriser gives a small size.
int FontTextHeight(const TFont& Font)
{
    constexpr int Precision = 64;
    HFONT Handle = CreateFontW(-Font.Height * Precision, 0, 0, 0,
        Font.Style & fsBold ? FW_BOLD : FW_NORMAL, Font.Style & fsItalic ? TRUE : FALSE, FALSE,
        FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, Utf16(Font.Name).c_str());
    HDC Screen = GetDC(nullptr);
    HGDIOBJ Previous = SelectObject(Screen, Handle);
    TEXTMETRICW Metrics {};
    GetTextMetricsW(Screen, &Metrics);
    SelectObject(Screen, Previous);
    ReleaseDC(nullptr, Screen);
    DeleteObject(Handle);
    return TextHeight(double(Metrics.tmAscent) / Precision, double(Metrics.tmDescent) / Precision);
}

TKeyStroke KeyStroke(const TMessage& Message)
{
    const auto Key = Message.WParam;
    TKeyStroke Stroke;
    if (Key >= 'A' && Key <= 'Z')
        Stroke.Code = TKeyCode::Letter;
    else if (Key >= '0' && Key <= '9')
        Stroke.Code = TKeyCode::Digit;
    else if (Key == VK_TAB)
        Stroke.Code = TKeyCode::Tab;
    else if (Key == VK_RETURN)
        Stroke.Code = TKeyCode::Return;
    else if (Key == VK_ESCAPE)
        Stroke.Code = TKeyCode::Escape;
    else if (Key == VK_BACK)
        Stroke.Code = TKeyCode::Backspace;
    else if (Key == VK_DELETE)
        Stroke.Code = TKeyCode::Delete;
    if (Stroke.Code == TKeyCode::Letter || Stroke.Code == TKeyCode::Digit)
        Stroke.Letter = static_cast<char>(Key);
    Stroke.Shift = GetKeyState(VK_SHIFT) < 0;
    Stroke.Ctrl = GetKeyState(VK_CONTROL) < 0;
    Stroke.Alt = Message.Msg == WM_SYSKEYDOWN && GetKeyState(VK_MENU) < 0;
    Stroke.Meta = GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0;
    return Stroke;
}

} // namespace

TForm::TForm() = default;

TForm::~TForm()
{
    // The controls' windows go with the form's; the objects after them.
    if (Handle())
        DestroyWindow(Handle());
    FComponents.clear();
}

void TForm::SetClientSize(int Width, int Height)
{
    FClientWidth = Width;
    FClientHeight = Height;
}

void TForm::InsertComponent(TControl* Control)
{
    FComponents.emplace_back(Control);
}

void TForm::Loaded()
{
    RegisterFormClass();
    if (FFont.Height > 0)
        FScreenTextHeight = FontTextHeight(FFont);
    const TScale Scale =
        DesignScale(ScreenPixelsPerInch(), FPixelsPerInch, FScreenTextHeight, FTextHeight);

    DWORD Style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    if (FBorderStyle == bsSizeable)
        Style |= WS_THICKFRAME;
    RECT Frame {0, 0, Scale.Apply(FClientWidth), Scale.Apply(FClientHeight)};
    AdjustWindowRectEx(&Frame, Style, FALSE, 0);
    const int Width = Frame.right - Frame.left;
    const int Height = Frame.bottom - Frame.top;
    int Left = CW_USEDEFAULT, Top = CW_USEDEFAULT;
    if (FPosition == poScreenCenter) {
        Left = (GetSystemMetrics(SM_CXSCREEN) - Width) / 2;
        Top = (GetSystemMetrics(SM_CYSCREEN) - Height) / 2;
    }
    CreateWindowExW(0, FormClass, Utf16(FCaption).c_str(), Style, Left, Top, Width, Height, nullptr,
        nullptr, Instance(), static_cast<TWindow*>(this));

    int Id = FirstControlId;
    for (const auto& Control : FComponents)
        Control->CreateHandle(Scale, Id++);
    // Group boxes lie beneath the controls placed on them.
    for (const auto& Control : FComponents)
        if (dynamic_cast<TGroupBox*>(Control.get()))
            SetWindowPos(Control->Handle(), HWND_BOTTOM, 0, 0, 0, 0,
                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::Show()
{
    FShown = true;
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
}

void TForm::Close()
{
    if (Handle())
        SendMessageW(Handle(), WM_CLOSE, 0, 0);
}

std::vector<TControl*> TForm::RuledControls() const
{
    std::vector<TControl*> Buttons;
    for (const auto& Control : FComponents)
        if (dynamic_cast<TBitBtn*>(Control.get()))
            Buttons.push_back(Control.get());
    return RuledOrder(FTabOrder, Buttons);
}

TFormState TForm::State(const std::vector<TControl*>& Controls) const
{
    const auto* Focused = dynamic_cast<const TControl*>(FromHandle(GetFocus()));
    return DescribeForm(Controls, FTabOrder, Focused, [](TControl& Control) {
        return ControlInfo(Control.Enabled(), Control.Handle() != nullptr, Control.TabStop(),
            dynamic_cast<TEdit*>(&Control) != nullptr, dynamic_cast<TBitBtn*>(&Control));
    });
}

void TForm::FocusControl(TControl& Control)
{
    SetFocus(Control.Handle());
    // An edit field selects its whole text when the focus comes other than by the mouse.
    if (dynamic_cast<TEdit*>(&Control))
        SendMessageW(Control.Handle(), EM_SETSEL, 0, -1);
}

void TForm::FocusFirst()
{
    const std::vector<TControl*> Controls = RuledControls();
    const int First = FirstTabStop(State(Controls));
    if (First >= 0)
        FocusControl(*Controls[size_t(First)]);
    else
        SetFocus(Handle());
}

bool TForm::IsDefaultNow(const TBitBtn& Button) const
{
    const std::vector<TControl*> Controls = RuledControls();
    const int Index = DefaultFrameButton(State(Controls));
    return Index >= 0 && Controls[size_t(Index)] == &Button;
}

void TForm::RedrawButtons() const
{
    for (const auto& Control : FComponents)
        if (dynamic_cast<TBitBtn*>(Control.get()) && Control->Handle())
            InvalidateRect(Control->Handle(), nullptr, FALSE);
}

bool TForm::DialogKey(const TMessage& Message)
{
    if (Message.Msg != WM_KEYDOWN && Message.Msg != WM_SYSKEYDOWN)
        return false;
    const std::vector<TControl*> Controls = RuledControls();
    const TKeyAction Action = ::DialogKey(State(Controls), KeyStroke(Message));
    return CarryOut(
        Action, [&](size_t Target) { static_cast<TBitBtn*>(Controls[Target])->Click(); },
        [&](size_t Target) { FocusControl(*Controls[Target]); });
}

intptr_t TForm::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_DRAWITEM: {
        HWND From = Message.Msg == WM_DRAWITEM
            ? reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->hwndItem
            : reinterpret_cast<HWND>(Message.LParam);
        intptr_t Result = 0;
        if (auto* Control = dynamic_cast<TControl*>(FromHandle(From));
            Control && Control->Notify(Message, Result))
            return Result;
        if (Message.Msg == WM_CTLCOLORSTATIC) {
            SetBkColor(reinterpret_cast<HDC>(Message.WParam), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<intptr_t>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    }
    case WM_ACTIVATE:
        if (HIWORD(Message.WParam))
            break;
        if (LOWORD(Message.WParam) == WA_INACTIVE) {
            HWND Focus = GetFocus();
            FSavedFocus = Focus && IsChild(Handle(), Focus) ? Focus : nullptr;
        } else if (!FActivated) {
            // The focus goes first to the first control in tab order that can take it.
            FActivated = true;
            FocusFirst();
        } else {
            SetFocus(FSavedFocus && IsWindowEnabled(FSavedFocus) ? FSavedFocus : Handle());
        }
        return 0;
    case WM_DPICHANGED: {
        // Moved to a screen of other pixels per inch: the design scaled anew, in the place the
        // system suggests.
        const TScale Scale =
            DesignScale(HIWORD(Message.WParam), FPixelsPerInch, FScreenTextHeight, FTextHeight);
        for (const auto& Control : FComponents)
            Control->ChangeScale(Scale);
        const RECT& Suggested = *reinterpret_cast<const RECT*>(Message.LParam);
        SetWindowPos(Handle(), nullptr, Suggested.left, Suggested.top,
            Suggested.right - Suggested.left, Suggested.bottom - Suggested.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_CLOSE:
        // While a modal box is shown the window takes no input, and a close request is input too.
        if (ModalBoxShown())
            return 0;
        break;
    case WM_DESTROY:
        if (Application->MainForm() == this)
            Application->Terminate();
        break;
    default:
        break;
    }
    return Inherited(Message);
}
