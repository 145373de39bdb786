#include <memory>

#include "platform/Backend.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/win32/KeyStroke.h"
#include "platform/win32/Window.h"

namespace {

// What an input method commits arrives here; the window's default handling turns it into
// characters, which pass the filter like typed ones.
constexpr LPARAM CompositionResult = 0x800;

// Windows names an edit field after the static text just before it among its siblings, which
// the design's order of controls already gives.
class TLabelWindow final : public TControlPeer<> {
public:
    explicit TLabelWindow(TLabel& Label)
        : TControlPeer(Label)
    {
        DWORD Style = SS_NOPREFIX;
        if (Label.Alignment() == taCenter)
            Style |= SS_CENTER;
        else if (Label.Alignment() == taRightJustify)
            Style |= SS_RIGHT;
        else
            Style |= Label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
        Create(L"STATIC", Style, 0);
    }
};

class TGroupBoxWindow final : public TControlPeer<> {
public:
    explicit TGroupBoxWindow(TGroupBox& GroupBox)
        : TControlPeer(GroupBox)
    {
        Create(L"BUTTON", BS_GROUPBOX, 0);
    }

protected:
    LRESULT WndProc(TMessage& Message) override;

private:
    void Paint();
};

// Drawn here in full: the system's group box leaves its inside unpainted, and the window does not
// paint beneath its children.
LRESULT TGroupBoxWindow::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_ERASEBKGND)
        return TRUE;
    if (Message.Msg != WM_PAINT)
        return TControlPeer::WndProc(Message);
    Paint();
    return 0;
}

void TGroupBoxWindow::Paint()
{
    const TScale& Scale = Control().Owner()->FormScale();
    PAINTSTRUCT Painting;
    HDC DC = BeginPaint(Handle(), &Painting);
    RECT Client;
    GetClientRect(Handle(), &Client);
    FillRect(DC, &Client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    const std::wstring Text = Utf16(Control().Caption());
    RECT TextSize {0, 0, 0, 0};
    DrawTextW(
        DC, Text.c_str(), int(Text.size()), &TextSize, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    RECT Frame = Client;
    Frame.top = TextSize.bottom / 2;
    DrawEdge(DC, &Frame, EDGE_ETCHED, BF_RECT);
    const int Indent = Scale.Apply(8);
    RECT TextBounds {Indent, 0, Indent + TextSize.right + Scale.Apply(4), TextSize.bottom};
    FillRect(DC, &TextBounds, GetSysColorBrush(COLOR_BTNFACE));
    TextBounds.left += Scale.Apply(2);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextW(DC, Text.c_str(), int(Text.size()), &TextBounds, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(DC, Previous);
    EndPaint(Handle(), &Painting);
}

// A raised panel, drawn by its owner: its caption centred both ways in the font's colour.
class TPanelWindow final : public TControlPeer<> {
public:
    explicit TPanelWindow(TPanel& Panel)
        : TControlPeer(Panel)
    {
        Create(L"STATIC", SS_OWNERDRAW, 0);
    }

    bool Notify(const TMessage& Message, LRESULT& Result) override;
};

bool TPanelWindow::Notify(const TMessage& Message, LRESULT& Result)
{
    if (Message.Msg != WM_DRAWITEM)
        return TControlPeer::Notify(Message, Result);
    const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    HDC DC = Item.hDC;
    RECT Bounds = Item.rcItem;
    FillRect(DC, &Bounds, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(DC, &Bounds, BDR_RAISEDINNER, BF_RECT);
    const std::wstring Text = Utf16(Control().Caption());
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    SetBkMode(DC, TRANSPARENT);
    const TColor Color = Control().Font().Color;
    SetTextColor(DC, Color.IsSystem() ? GetSysColor(COLOR_WINDOWTEXT) : Color.Value);
    DrawTextW(DC, Text.c_str(), int(Text.size()), &Bounds,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(DC, Previous);
    Result = TRUE;
    return true;
}

// The system's edit field, which edits the text; every character on its way in asks the control.
class TEditWindow final : public TControlPeer<TEditPeer> {
public:
    explicit TEditWindow(TEdit& Edit);

    std::string Text() const override { return WindowText(Handle()); }
    void SetText(const std::string& Text) override
    {
        SetWindowTextW(Handle(), Utf16(Text).c_str());
    }
    void SelectAll() override { SendMessageW(Handle(), EM_SETSEL, 0, -1); }
    // No announcement: raising one takes UI Automation, a library beyond the system's known ones
    // that the program would then load; the field's accessible value still holds the text.
    void Announce(const std::string&) override { }

    bool Notify(const TMessage& Message, LRESULT& Result) override;

protected:
    void Changed(TChange What) override;
    LRESULT WndProc(TMessage& Message) override;

private:
    bool CharTyped(TMessage& Message);
    void DeleteBack();

    TEdit& FEdit;
};

TEditWindow::TEditWindow(TEdit& Edit)
    : TControlPeer(Edit)
    , FEdit(Edit)
{
    Create(
        L"EDIT", ES_AUTOHSCROLL | ES_LEFT | (Edit.ReadOnly() ? ES_READONLY : 0U), WS_EX_CLIENTEDGE);
    if (Edit.MaxLength() > 0)
        SendMessageW(Handle(), EM_SETLIMITTEXT, WPARAM(Edit.MaxLength()), 0);
}

void TEditWindow::Changed(TChange What)
{
    // The field's text is its own, not a caption.
    if (What == TChange::Caption)
        return;
    if (What == TChange::ReadOnly)
        SendMessageW(Handle(), EM_SETREADONLY, FEdit.ReadOnly(), 0);
    else
        TControlPeer::Changed(What);
}

bool TEditWindow::Notify(const TMessage& Message, LRESULT& Result)
{
    // Read-only, the field keeps the background of an editable one.
    if (Message.Msg == WM_CTLCOLORSTATIC) {
        auto* DC = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(DC, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(DC, GetSysColor(COLOR_WINDOW));
        Result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    return TControlPeer::Notify(Message, Result);
}

// Deletes the selection, or else the character before the caret.
void TEditWindow::DeleteBack()
{
    DWORD Start = 0, End = 0;
    SendMessageW(Handle(), EM_GETSEL, WPARAM(&Start), LPARAM(&End));
    if (Start == End && Start > 0)
        SendMessageW(Handle(), EM_SETSEL, Start - 1, End);
    SendMessageW(Handle(), EM_REPLACESEL, TRUE, LPARAM(L""));
}

// A character the filter kept is the field's to carry out as the rules say, whichever key made
// it (Backspace and Ctrl+H alike).
bool TEditWindow::CharTyped(TMessage& Message)
{
    // A character beyond the basic plane arrives as two surrogates, which the code page lacks
    // like the character itself.
    const char32_t Kept = FEdit.CharTyped(char32_t(Message.WParam)).Char;
    switch (FieldEdit(Kept, FEdit.ReadOnly())) {
    case TFieldEdit::Insert:
        Message.WParam = Kept;
        return true;
    case TFieldEdit::DeleteBack:
        DeleteBack();
        break;
    case TFieldEdit::SelectAll:
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
        break;
    case TFieldEdit::Copy:
        SendMessageW(Handle(), WM_COPY, 0, 0);
        break;
    case TFieldEdit::Cut:
        SendMessageW(Handle(), WM_CUT, 0, 0);
        break;
    case TFieldEdit::Paste:
        SendMessageW(Handle(), WM_PASTE, 0, 0);
        break;
    case TFieldEdit::Undo:
        SendMessageW(Handle(), EM_UNDO, 0, 0);
        break;
    case TFieldEdit::Nothing:
        break;
    }
    return false;
}

LRESULT TEditWindow::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    // The native field acts on its own only on keys that carry no text (Ctrl+A would select
    // all before any character exists); the others' characters follow as WM_CHAR.
    case WM_KEYDOWN:
        if (FieldKey(KeyStroke({Handle(), Message.Msg, Message.WParam, Message.LParam, 0, {}}))
                .Kind != TFieldKey::Native)
            return 0;
        break;
    case WM_CHAR:
        if (!CharTyped(Message))
            return 0;
        break;
    case WM_IME_CHAR:
        return DefWindowProcW(Handle(), Message.Msg, Message.WParam, Message.LParam);
    case WM_IME_COMPOSITION:
        if (Message.LParam & CompositionResult)
            return DefWindowProcW(Handle(), Message.Msg, Message.WParam, Message.LParam);
        break;
    default:
        break;
    }
    return TControlPeer::WndProc(Message);
}

} // namespace

namespace Backend {

std::unique_ptr<TPeer> MakePeer(TLabel& Label)
{
    return std::make_unique<TLabelWindow>(Label);
}

std::unique_ptr<TPeer> MakePeer(TGroupBox& GroupBox)
{
    return std::make_unique<TGroupBoxWindow>(GroupBox);
}

std::unique_ptr<TPeer> MakePeer(TPanel& Panel)
{
    return std::make_unique<TPanelWindow>(Panel);
}

std::unique_ptr<TEditPeer> MakePeer(TEdit& Edit)
{
    return std::make_unique<TEditWindow>(Edit);
}

} // namespace Backend
