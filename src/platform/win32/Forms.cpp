#include "platform/Forms.h"

#include <algorithm>

#include "platform/Buttons.h"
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

// The platform's text height of a font: its ascent and its descent, each rounded up. Measured at
// 64 times the size, so that the rounding is of the font's own proportions, not of the pixels
// the rasteriser gives a small size.
int TextHeight(const TFont& Font)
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
    auto Up = [](int Value) { return (Value + Precision - 1) / Precision; };
    return Up(Metrics.tmAscent) + Up(Metrics.tmDescent);
}

bool IsLetterOrDigit(uintptr_t Key)
{
    return (Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9');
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
    // The screen's pixels per inch scale everything alike; a window font whose text height
    // differs from the design's scales the design once more, by the ratio of the two.
    if (FFont.Height > 0) {
        const int Height = TextHeight(FFont);
        if (Height != FTextHeight) {
            FTextNumerator = Height;
            FTextDenominator = FTextHeight;
        }
    }
    const int Numerator = ScreenPixelsPerInch() * FTextNumerator;
    const int Denominator = FPixelsPerInch * FTextDenominator;

    DWORD Style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
    if (FBorderStyle == bsSizeable)
        Style |= WS_THICKFRAME;
    RECT Frame {0, 0, MulDiv(FClientWidth, Numerator, Denominator),
        MulDiv(FClientHeight, Numerator, Denominator)};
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
        Control->CreateHandle(Numerator, Denominator, Id++);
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

std::vector<TControl*> TForm::TabStops() const
{
    std::vector<TControl*> Stops;
    for (TControl* Control : FTabOrder)
        if (Control->TabStop() && Control->Enabled() && Control->Handle())
            Stops.push_back(Control);
    return Stops;
}

void TForm::FocusControl(TControl& Control)
{
    SetFocus(Control.Handle());
    // An edit field selects its whole text when the focus comes other than by the mouse.
    if (dynamic_cast<TEdit*>(&Control))
        SendMessageW(Control.Handle(), EM_SETSEL, 0, -1);
}

void TForm::SelectNext(bool Forward)
{
    const std::vector<TControl*> Stops = TabStops();
    if (Stops.empty())
        return;
    HWND Focus = GetFocus();
    const auto Current =
        std::find_if(Stops.begin(), Stops.end(), [&](TControl* C) { return C->Handle() == Focus; });
    TControl* Target = nullptr;
    if (Current == Stops.end())
        Target = Forward ? Stops.front() : Stops.back();
    else if (Forward)
        Target = std::next(Current) == Stops.end() ? Stops.front() : *std::next(Current);
    else
        Target = Current == Stops.begin() ? Stops.back() : *std::prev(Current);
    FocusControl(*Target);
}

TBitBtn* TForm::DefaultButton() const
{
    for (const auto& Control : FComponents)
        if (auto* Button = dynamic_cast<TBitBtn*>(Control.get()); Button && Button->Default())
            return Button;
    return nullptr;
}

bool TForm::ClickAccessKey(wchar_t Letter) const
{
    for (const auto& Control : FComponents)
        if (auto* Button = dynamic_cast<TBitBtn*>(Control.get());
            Button && Button->AccessKey() == Letter && Button->Enabled()) {
            Button->Click();
            return true;
        }
    return false;
}

bool TForm::IsDefaultNow(const TBitBtn& Button) const
{
    if (auto* Focused = dynamic_cast<TBitBtn*>(FromHandle(GetFocus())))
        return Focused == &Button;
    return Button.Default();
}

void TForm::RedrawButtons() const
{
    for (const auto& Control : FComponents)
        if (dynamic_cast<TBitBtn*>(Control.get()) && Control->Handle())
            InvalidateRect(Control->Handle(), nullptr, FALSE);
}

bool TForm::DialogKey(const TMessage& Message)
{
    if (GetKeyState(VK_CONTROL) < 0)
        return false;
    const uintptr_t Key = Message.WParam;
    // Alt with a letter is an access key wherever the focus is, and never typed into a field.
    if (Message.Msg == WM_SYSKEYDOWN) {
        if (!IsLetterOrDigit(Key))
            return false;
        ClickAccessKey(wchar_t(Key));
        return true;
    }
    if (Message.Msg != WM_KEYDOWN)
        return false;
    TWindow* Focus = FromHandle(GetFocus());
    const bool InEdit = dynamic_cast<TEdit*>(Focus) != nullptr;
    if (Key == VK_TAB) {
        SelectNext(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    if (Key == VK_RETURN) {
        if (auto* Button = dynamic_cast<TBitBtn*>(Focus)) {
            Button->Click();
            return true;
        }
        TBitBtn* Default = InEdit ? DefaultButton() : nullptr;
        if (Default && Default->Enabled()) {
            Default->Click();
            return true;
        }
        return !InEdit;
    }
    // Outside an edit field a letter alone works as an access key too.
    return !InEdit && IsLetterOrDigit(Key) && ClickAccessKey(wchar_t(Key));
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
            const std::vector<TControl*> Stops = TabStops();
            if (!Stops.empty())
                FocusControl(*Stops.front());
            else
                SetFocus(Handle());
        } else {
            SetFocus(FSavedFocus && IsWindowEnabled(FSavedFocus) ? FSavedFocus : Handle());
        }
        return 0;
    case WM_DPICHANGED: {
        // Moved to a screen of other pixels per inch: the design scaled anew, in the place the
        // system suggests.
        const int Numerator = HIWORD(Message.WParam) * FTextNumerator;
        const int Denominator = FPixelsPerInch * FTextDenominator;
        for (const auto& Control : FComponents)
            Control->ChangeScale(Numerator, Denominator);
        const RECT& Suggested = *reinterpret_cast<const RECT*>(Message.LParam);
        SetWindowPos(Handle(), nullptr, Suggested.left, Suggested.top,
            Suggested.right - Suggested.left, Suggested.bottom - Suggested.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DESTROY:
        if (Application->MainForm() == this)
            Application->Terminate();
        break;
    default:
        break;
    }
    return Inherited(Message);
}
