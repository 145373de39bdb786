#include "platform/Buttons.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Forms.h"
#include "platform/Glyphs.h"
#include "platform/Text.h"
#include "platform/Win32.h"

namespace {

// A kind's picture at one size among the bitmap resources, which the resource compiler names in
// upper case ("BKOK_27").
TGlyphPixels LoadPicture(const char* Picture, int Size)
{
    std::wstring Name = Utf16(Picture) + L'_' + std::to_wstring(Size);
    CharUpperBuffW(Name.data(), DWORD(Name.size()));
    auto* Bitmap = static_cast<HBITMAP>(
        LoadImageW(Instance(), Name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!Bitmap)
        return {};
    DIBSECTION Dib {};
    GetObjectW(Bitmap, sizeof Dib, &Dib);
    const int Width = Dib.dsBm.bmWidth, Height = Dib.dsBm.bmHeight;
    TGlyphPixels Result;
    if (Dib.dsBm.bmBitsPixel == 32 && Dib.dsBm.bmBits) {
        // The alpha bytes come through unchanged; a bitmap with a positive height is stored
        // from the bottom row up.
        Result = {Width, Height, std::vector<std::uint32_t>(size_t(Width) * size_t(Height))};
        const auto* Bits = static_cast<const std::uint32_t*>(Dib.dsBm.bmBits);
        for (int Y = 0; Y < Height; ++Y) {
            const int Row = Dib.dsBmih.biHeight > 0 ? Height - 1 - Y : Y;
            std::copy_n(Bits + size_t(Row) * size_t(Width), Width,
                Result.Pixels.begin() + std::ptrdiff_t(Y) * Width);
        }
    }
    DeleteObject(Bitmap);
    return Result;
}

// The picture at Pixels square, from the rendition drawn at that size where there is one.
TGlyphPixels PictureAt(const char* Picture, int Pixels)
{
    return Resampled(LoadPicture(Picture, GlyphRendition(Pixels)), Pixels);
}

// An icon of the picture, which the system draws with its alpha; the mask leaves the empty pixels
// to the background as well, for a display without alpha.
HICON IconOf(const TGlyphPixels& Picture)
{
    if (Picture.Pixels.empty())
        return nullptr;
    BITMAPINFO Format {};
    Format.bmiHeader = {
        sizeof(BITMAPINFOHEADER), Picture.Width, -Picture.Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* Bits = nullptr;
    HBITMAP Colour = CreateDIBSection(nullptr, &Format, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!Colour)
        return nullptr;
    std::copy(Picture.Pixels.begin(), Picture.Pixels.end(), static_cast<std::uint32_t*>(Bits));
    // A monochrome bitmap's rows are padded to 16 bits; a set bit keeps the background.
    const int Stride = (Picture.Width + 15) / 16 * 2;
    std::vector<BYTE> Empty(size_t(Stride) * size_t(Picture.Height));
    for (int Y = 0; Y < Picture.Height; ++Y)
        for (int X = 0; X < Picture.Width; ++X)
            if (Picture.Pixels[size_t(Y) * size_t(Picture.Width) + size_t(X)] >> 24 == 0)
                Empty[size_t(Y) * size_t(Stride) + size_t(X / 8)] |= BYTE(0x80 >> (X % 8));
    HBITMAP Mask = CreateBitmap(Picture.Width, Picture.Height, 1, 1, Empty.data());
    ICONINFO Icon {TRUE, 0, 0, Mask, Colour};
    HICON Result = CreateIconIndirect(&Icon);
    DeleteObject(Mask);
    DeleteObject(Colour);
    return Result;
}

// A system colour as a picture's opaque pixel, 0xAARRGGBB.
std::uint32_t PixelOf(int SystemColour)
{
    const COLORREF C = GetSysColor(SystemColour);
    return 0xff000000U | std::uint32_t(GetRValue(C)) << 16 | std::uint32_t(GetGValue(C)) << 8 |
        GetBValue(C);
}

} // namespace

TBitBtn::~TBitBtn()
{
    DestroyGlyphs();
}

void TBitBtn::DestroyGlyphs()
{
    for (HICON* Glyph : {&FGlyph, &FDisabledGlyph})
        if (*Glyph) {
            DestroyIcon(*Glyph);
            *Glyph = nullptr;
        }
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

    // The picture at the size the scale asks for; embossed when first drawn disabled, as most
    // buttons never are.
    const int Glyph = Scale(GlyphSize);
    const char* Picture = KindInfo(FKind).Picture;
    if (FGlyphSize != Glyph) {
        DestroyGlyphs();
        FGlyphSize = Glyph;
        if (Picture)
            FGlyph = IconOf(PictureAt(Picture, Glyph));
    }
    if (Picture && FGlyph && !Enabled && !FDisabledGlyph)
        FDisabledGlyph = IconOf(Embossed(
            PictureAt(Picture, Glyph), PixelOf(COLOR_BTNHIGHLIGHT), PixelOf(COLOR_BTNSHADOW)));
    const std::wstring Text = Utf16(Caption());
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    RECT TextSize {0, 0, 0, 0};
    DrawTextW(DC, Text.c_str(), int(Text.size()), &TextSize, DT_CALCRECT | DT_SINGLELINE);
    const TButtonFace Face =
        ButtonFace(Item.rcItem.right - Item.rcItem.left, Item.rcItem.bottom - Item.rcItem.top,
            TextSize.right, TextSize.bottom, FGlyph != nullptr, Pushed, ControlScale());
    if (FGlyph) {
        const TRect& G = Face.Glyph;
        DrawIconEx(DC, G.Left, G.Top, Enabled ? FGlyph : FDisabledGlyph, G.Width, G.Height, 0,
            nullptr, DI_NORMAL);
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
