#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Backend.h"
#include "platform/Buttons.h"
#include "platform/Glyphs.h"
#include "platform/win32/Window.h"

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

RECT RectOf(const TRect& R)
{
    return {R.Left, R.Top, R.Left + R.Width, R.Top + R.Height};
}

// The system's push button, drawn by its owner: the face's parts where the control places them.
class TButtonWindow final : public TControlPeer<> {
public:
    explicit TButtonWindow(TBitBtn& Button)
        : TControlPeer(Button)
        , FButton(Button)
    {
        Create(L"BUTTON", BS_OWNERDRAW, 0);
    }
    ~TButtonWindow() override { DestroyGlyphs(); }

    bool Notify(const TMessage& Message, LRESULT& Result) override;

protected:
    void Changed(TChange What) override;
    LRESULT WndProc(TMessage& Message) override;

private:
    void Draw(const DRAWITEMSTRUCT& Item);
    void MakeGlyphs(int Size, bool Enabled);
    void DestroyGlyphs();

    TBitBtn& FButton;
    HICON FGlyph = nullptr;
    HICON FDisabledGlyph = nullptr;
    int FGlyphSize = 0;
};

void TButtonWindow::Changed(TChange What)
{
    if (What == TChange::DefaultFrame)
        InvalidateRect(Handle(), nullptr, FALSE);
    else
        TControlPeer::Changed(What);
}

LRESULT TButtonWindow::WndProc(TMessage& Message)
{
    // A quick second click is a click like the first, as with the system's own push buttons; an
    // owner-drawn one would report it as a double click instead.
    if (Message.Msg == WM_LBUTTONDBLCLK)
        Message.Msg = WM_LBUTTONDOWN;
    return TControlPeer::WndProc(Message);
}

bool TButtonWindow::Notify(const TMessage& Message, LRESULT& Result)
{
    if (Message.Msg == WM_COMMAND) {
        if (HIWORD(Message.WParam) == BN_CLICKED)
            FButton.Click();
        Result = 0;
        return true;
    }
    if (Message.Msg == WM_DRAWITEM) {
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam));
        Result = TRUE;
        return true;
    }
    return TControlPeer::Notify(Message, Result);
}

void TButtonWindow::DestroyGlyphs()
{
    for (HICON* Glyph : {&FGlyph, &FDisabledGlyph})
        if (*Glyph) {
            DestroyIcon(*Glyph);
            *Glyph = nullptr;
        }
}

// The picture at the size the face gives it; embossed when first drawn disabled, as most buttons
// never are.
void TButtonWindow::MakeGlyphs(int Size, bool Enabled)
{
    const char* Picture = FButton.Picture();
    if (!Picture)
        return;
    if (FGlyphSize != Size) {
        DestroyGlyphs();
        FGlyphSize = Size;
        FGlyph = IconOf(PictureAt(Picture, Size));
    }
    if (FGlyph && !Enabled && !FDisabledGlyph)
        FDisabledGlyph = IconOf(Embossed(
            PictureAt(Picture, Size), PixelOf(COLOR_BTNHIGHLIGHT), PixelOf(COLOR_BTNSHADOW)));
}

void TButtonWindow::Draw(const DRAWITEMSTRUCT& Item)
{
    HDC DC = Item.hDC;
    RECT Bounds = Item.rcItem;
    const bool Pushed = Item.itemState & ODS_SELECTED;
    const bool Enabled = !(Item.itemState & ODS_DISABLED);

    if (FButton.ShowsDefaultFrame()) {
        FrameRect(DC, &Bounds, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&Bounds, -1, -1);
    }
    DrawFrameControl(DC, &Bounds, DFC_BUTTON, DFCS_BUTTONPUSH | (Pushed ? DFCS_PUSHED : 0));

    const std::wstring Text = Utf16(FButton.Caption());
    HGDIOBJ Previous = SelectObject(DC, FontHandle());
    RECT TextSize {0, 0, 0, 0};
    DrawTextW(DC, Text.c_str(), int(Text.size()), &TextSize, DT_CALCRECT | DT_SINGLELINE);
    const TButtonFace Face = FButton.Face(TextSize.right, TextSize.bottom, Pushed);
    MakeGlyphs(Face.Glyph.Width, Enabled);
    if (FGlyph) {
        const TRect& G = Face.Glyph;
        DrawIconEx(DC, G.Left, G.Top, Enabled ? FGlyph : FDisabledGlyph, G.Width, G.Height, 0,
            nullptr, DI_NORMAL);
    }
    RECT TextBounds = RectOf(Face.Caption);
    SetBkMode(DC, TRANSPARENT);
    if (Face.Engraved) {
        RECT Light = RectOf(Face.CaptionHighlight);
        SetTextColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(DC, Text.c_str(), int(Text.size()), &Light, DT_SINGLELINE);
        SetTextColor(DC, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(DC, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(DC, Text.c_str(), int(Text.size()), &TextBounds, DT_SINGLELINE);
    SelectObject(DC, Previous);

    if (Item.itemState & ODS_FOCUS) {
        const RECT Focus = RectOf(Face.Focus);
        DrawFocusRect(DC, &Focus);
    }
}

} // namespace

std::unique_ptr<TPeer> Backend::MakePeer(TBitBtn& Button)
{
    return std::make_unique<TButtonWindow>(Button);
}
