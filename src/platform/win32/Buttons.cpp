#include "platform/Buttons.h"

#include "platform/Forms.h"
#include "platform/Win32.h"

namespace {

// A kind's picture among the icon resources, which the resource compiler names in upper case.
std::wstring IconResource(const char* Picture)
{
    std::wstring Name = Utf16(Picture);
    CharUpperBuffW(Name.data(), DWORD(Name.size()));
    return Name;
}

} // namespace

TBitBtn::~TBitBtn()
{
    if (FGlyph)
        DestroyIcon(FGlyph);
}

void TBitBtn::SetKind(TBitBtnKind Kind)
{
    const std::string Current = Caption();
    if (Current.empty() || Current == KindInfo(FKind).Caption)
        TControl::SetCaption(KindInfo(Kind).Caption);
    FKind = Kind;
}

void TBitBtn::SetCaption(const std::string& Caption)
{
    TControl::SetCaption(Caption);
}

wchar_t TBitBtn::AccessKey() const
{
    const std::wstring Text = Utf16(Caption());
    for (size_t I = 0; I + 1 < Text.size(); ++I) {
        if (Text[I] != L'&')
            continue;
        if (Text[I + 1] != L'&') {
            wchar_t Letter = Text[I + 1];
            CharUpperBuffW(&Letter, 1);
            return Letter;
        }
        ++I;
    }
    return 0;
}

void TBitBtn::SetEnabled(bool Enabled)
{
    if (!Enabled && Focused())
        SetFocus(Owner()->Handle());
    TControl::SetEnabled(Enabled);
}

void TBitBtn::Click()
{
    if (FKind == bkClose) {
        Owner()->Close();
        return;
    }
    if (FKind == bkHelp && ShowHelpContext())
        return;
    if (OnClick)
        Dispatch([this] { OnClick(this); });
}

bool TBitBtn::ShowHelpContext()
{
    int Context = 0;
    for (TControl* C = this; C && !Context; C = C->Parent())
        Context = C->HelpContext();
    if (!Context)
        Context = Owner()->HelpContext();
    if (!Context)
        return false;
    // A help context stands for the click, whether or not help can be shown.
    Application->HelpContext(Context);
    return true;
}

TControl::TCreateParams TBitBtn::CreateParams() const
{
    return {L"BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0};
}

intptr_t TBitBtn::WndProc(TMessage& Message)
{
    // A quick second click is a click like the first, as with the system's own push buttons; an
    // owner-drawn one would report it as a double click instead.
    if (Message.Msg == WM_LBUTTONDBLCLK)
        Message.Msg = WM_LBUTTONDOWN;
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) {
        const intptr_t Result = Inherited(Message);
        Owner()->RedrawButtons();
        return Result;
    }
    return TControl::WndProc(Message);
}

bool TBitBtn::Notify(const TMessage& Message, intptr_t& Result)
{
    if (Message.Msg == WM_COMMAND) {
        if (HIWORD(Message.WParam) == BN_CLICKED)
            Click();
        Result = 0;
        return true;
    }
    if (Message.Msg == WM_DRAWITEM) {
        Draw(reinterpret_cast<const void*>(Message.LParam));
        Result = TRUE;
        return true;
    }
    return TControl::Notify(Message, Result);
}

void TBitBtn::Draw(const void* ItemData)
{
    const auto& Item = *static_cast<const DRAWITEMSTRUCT*>(ItemData);
    HDC DC = Item.hDC;
    RECT Bounds = Item.rcItem;
    const bool Pushed = Item.itemState & ODS_SELECTED;
    const bool Enabled = !(Item.itemState & ODS_DISABLED);

    if (Enabled && Owner()->IsDefaultNow(*this)) {
        FrameRect(DC, &Bounds, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&Bounds, -1, -1);
    }
    DrawFrameControl(DC, &Bounds, DFC_BUTTON, DFCS_BUTTONPUSH | (Pushed ? DFCS_PUSHED : 0));

    // The picture at the size the scale asks for: the system takes the drawing nearest to it.
    const int Glyph = Scale(GlyphSize);
    if (FGlyph && FGlyphSize != Glyph) {
        DestroyIcon(FGlyph);
        FGlyph = nullptr;
    }
    if (!FGlyph && KindInfo(FKind).Picture) {
        FGlyph = static_cast<HICON>(LoadImageW(Instance(),
            IconResource(KindInfo(FKind).Picture).c_str(), IMAGE_ICON, Glyph, Glyph, 0));
        FGlyphSize = Glyph;
    }
    const std::wstring Text = Utf16(Caption());
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    RECT TextSize {0, 0, 0, 0};
    DrawTextW(DC, Text.c_str(), int(Text.size()), &TextSize, DT_CALCRECT | DT_SINGLELINE);
    const int GlyphWidth = FGlyph ? Glyph + Scale(GlyphSpacing) : 0;
    const int Shift = Pushed ? 1 : 0;
    const int Width = Item.rcItem.right - Item.rcItem.left;
    const int Height = Item.rcItem.bottom - Item.rcItem.top;
    const int Left = (Width - GlyphWidth - TextSize.right) / 2 + Shift;
    if (FGlyph) {
        const int Top = (Height - Glyph) / 2 + Shift;
        if (Enabled)
            DrawIconEx(DC, Left, Top, FGlyph, Glyph, Glyph, 0, nullptr, DI_NORMAL);
        else
            DrawStateW(DC, nullptr, nullptr, reinterpret_cast<LPARAM>(FGlyph), 0, Left, Top, Glyph,
                Glyph, DST_ICON | DSS_DISABLED);
    }
    RECT TextBounds {Left + GlyphWidth, (Height - TextSize.bottom) / 2 + Shift,
        Left + GlyphWidth + TextSize.right,
        (Height - TextSize.bottom) / 2 + Shift + TextSize.bottom};
    SetBkMode(DC, TRANSPARENT);
    if (Enabled) {
        SetTextColor(DC, GetSysColor(COLOR_BTNTEXT));
    } else {
        RECT Light = TextBounds;
        OffsetRect(&Light, 1, 1);
        SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(DC, Text.c_str(), int(Text.size()), &Light, DT_SINGLELINE);
        SetTextColor(DC, GetSysColor(COLOR_BTNSHADOW));
    }
    DrawTextW(DC, Text.c_str(), int(Text.size()), &TextBounds, DT_SINGLELINE);
    SelectObject(DC, Previous);

    if (Item.itemState & ODS_FOCUS) {
        RECT Focus = Item.rcItem;
        InflateRect(&Focus, -4, -4);
        DrawFocusRect(DC, &Focus);
    }
}
