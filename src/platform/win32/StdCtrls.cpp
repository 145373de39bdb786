#include "platform/StdCtrls.h"

#include <functional>

#include "platform/Forms.h"
#include "platform/Keys.h"
#include "platform/Win32.h"

namespace {

// What an input method commits arrives here; the window's default handling turns it into
// characters, which pass the filter like typed ones.
constexpr intptr_t CompositionResult = 0x800;

} // namespace

// --- TLabel ---

TControl::TCreateParams TLabel::CreateParams() const
{
    DWORD Style = SS_NOPREFIX;
    if (FAlignment == taCenter)
        Style |= SS_CENTER;
    else if (FAlignment == taRightJustify)
        Style |= SS_RIGHT;
    else
        Style |= FWordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP;
    return {L"STATIC", Style, 0};
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || !Handle())
        return;
    const std::wstring Text = Utf16(Caption());
    RECT Bounds {0, 0, FWordWrap ? Scale(FWidth) : 0, 0};
    HDC DC = GetDC(Handle());
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    DrawTextW(DC, Text.c_str(), int(Text.size()), &Bounds,
        DT_CALCRECT | DT_NOPREFIX | (FWordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    SelectObject(DC, Previous);
    ReleaseDC(Handle(), DC);
    const int Width = FWordWrap ? Scale(FWidth) : Bounds.right;
    SetWindowPos(
        Handle(), nullptr, 0, 0, Width, Bounds.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- TGroupBox ---

TControl::TCreateParams TGroupBox::CreateParams() const
{
    return {L"BUTTON", BS_GROUPBOX, 0};
}

intptr_t TGroupBox::WndProc(TMessage& Message)
{
    // Drawn here in full: the system's group box leaves its inside unpainted, and the window does
    // not paint beneath its children.
    if (Message.Msg == WM_ERASEBKGND)
        return TRUE;
    if (Message.Msg != WM_PAINT)
        return TControl::WndProc(Message);
    PAINTSTRUCT Paint;
    HDC DC = BeginPaint(Handle(), &Paint);
    RECT Client;
    GetClientRect(Handle(), &Client);
    FillRect(DC, &Client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    const std::wstring Text = Utf16(Caption());
    RECT TextSize {0, 0, 0, 0};
    DrawTextW(
        DC, Text.c_str(), int(Text.size()), &TextSize, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    RECT Frame = Client;
    Frame.top = TextSize.bottom / 2;
    DrawEdge(DC, &Frame, EDGE_ETCHED, BF_RECT);
    const int Indent = Scale(8);
    RECT TextBounds {Indent, 0, Indent + TextSize.right + Scale(4), TextSize.bottom};
    FillRect(DC, &TextBounds, GetSysColorBrush(COLOR_BTNFACE));
    TextBounds.left += Scale(2);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(DC, Text.c_str(), int(Text.size()), &TextBounds, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(DC, Previous);
    EndPaint(Handle(), &Paint);
    return 0;
}

// --- TEdit ---

TControl::TCreateParams TEdit::CreateParams() const
{
    return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT | (FReadOnly ? ES_READONLY : 0U),
        WS_EX_CLIENTEDGE};
}

void TEdit::HandleCreated()
{
    if (FMaxLength > 0)
        SendMessageW(Handle(), EM_SETLIMITTEXT, WPARAM(FMaxLength), 0);
}

void TEdit::SetReadOnly(bool ReadOnly)
{
    FReadOnly = ReadOnly;
    if (Handle())
        SendMessageW(Handle(), EM_SETREADONLY, ReadOnly, 0);
}

bool TEdit::Notify(const TMessage& Message, intptr_t& Result)
{
    // Read-only, the field keeps the background of an editable one.
    if (Message.Msg == WM_CTLCOLORSTATIC) {
        auto* DC = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(DC, GetSysColor(COLOR_WINDOW));
        Result = reinterpret_cast<intptr_t>(GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    return TControl::Notify(Message, Result);
}

intptr_t TEdit::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CHAR: {
        // A character beyond the basic plane arrives as two surrogates, which the code page
        // lacks like the character itself.
        std::function<void(char&)> Handler;
        if (OnKeyPress)
            Handler = [this](char& Key) { OnKeyPress(this, Key); };
        const char32_t Kept = FilterTypedChar(char32_t(Message.WParam), Handler).Char;
        if (Kept == 0)
            return 0;
        Message.WParam = Kept;
        break;
    }
    case WM_IME_CHAR:
        return DefWindowProcW(Handle(), Message.Msg, Message.WParam, Message.LParam);
    case WM_IME_COMPOSITION:
        if (Message.LParam & CompositionResult)
            return DefWindowProcW(Handle(), Message.Msg, Message.WParam, Message.LParam);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const intptr_t Result = Inherited(Message);
        Owner()->RedrawButtons();
        return Result;
    }
    default:
        break;
    }
    return Inherited(Message);
}
