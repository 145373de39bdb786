#include "platform/Buttons.h"

#include <functional>

#include "platform/Forms.h"
#include "platform/Text.h"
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
    TControl::SetCaption(CaptionForKind(Caption(), FKind, Kind));
    FKind = Kind;
}

void TBitBtn::SetCaption(const std::string& Caption)
{
    TControl::SetCaption(Caption);
}

char32_t TBitBtn::AccessKey() const
{
    return ::AccessKey(Caption());
}

void TBitBtn::SetEnabled(bool Enabled)
{
    if (!Enabled && Focused())
        SetFocus(Owner()->Handle());
    TControl::SetEnabled(Enabled);
}

void TBitBtn::Click()
{
    std::function<void()> Handler;
    if (OnClick)
        Handler = [this] { OnClick(this); };
    PerformClick(
        FKind, InheritedHelpContext(), [this] { Owner()->Close(); }, Handler);
}

int TBitBtn::InheritedHelpContext() const
{
    for (const TControl* C = this; C; C = C->Parent())
        if (C->HelpContext() != 0)
            return C->HelpContext();
    return Owner()->HelpContext();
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
    const TButtonFace Face =
        ButtonFace(Item.rcItem.right - Item.rcItem.left, Item.rcItem.bottom - Item.rcItem.top,
            TextSize.right, TextSize.bottom, FGlyph != nullptr, Pushed, ControlScale());
    if (FGlyph) {
        const TRect& G = Face.Glyph;
        if (Enabled)
            DrawIconEx(DC, G.Left, G.Top, FGlyph, G.Width, G.Height, 0, nullptr, DI_NORMAL);
        else
            DrawStateW(DC, nullptr, nullptr, reinterpret_cast<LPARAM>(FGlyph), 0, G.Left, G.Top,
                G.Width, G.Height, DST_ICON | DSS_DISABLED);
    }
    const TRect& C = Face.Caption;
    RECT TextBounds {C.Left, C.Top, C.Left + C.Width, C.Top + C.Height};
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
        const TRect& F = Face.Focus;
        const RECT Focus {F.Left, F.Top, F.Left + F.Width, F.Top + F.Height};
        DrawFocusRect(DC, &Focus);
    }
}
