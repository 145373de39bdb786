#include "platform/MessageBox.h"

#include <algorithm>

#include "platform/Backend.h"

namespace {

int BoxesShown = 0;

} // namespace

TMessageBox MessageBoxFor(const std::string& Title, const std::string& Text, TBoxIcon Icon)
{
    TMessageBox Box;
    Box.Title = Title;
    Box.Icon = Icon;
    size_t Start = 0;
    for (size_t End; (End = Text.find('\r', Start)) != std::string::npos; Start = End + 1)
        Box.Lines.push_back(Text.substr(Start, End - Start));
    Box.Lines.push_back(Text.substr(Start));
    return Box;
}

int MessageTextWidthLimit(const TRect& WorkArea)
{
    return WorkArea.Width / 2;
}

// In pixels at 96 pixels per inch.
TBoxLayout TMessageBox::Layout(int TextWidth, int TextHeight) const
{
    constexpr int IconSize = 32, Margin = 16, BottomMargin = 12, Spacing = 16;
    constexpr int ButtonWidth = 75, ButtonHeight = 23;
    const auto S = [this](int Value) { return Scale.Apply(Value); };
    TBoxLayout Layout;
    Layout.Icon = {S(Margin), S(Margin), S(IconSize), S(IconSize)};
    const int TextTop = S(Margin) + std::max(0, (S(IconSize) - TextHeight) / 2);
    Layout.Text = {S(Margin) + S(IconSize) + S(Spacing), TextTop, TextWidth, TextHeight};
    const int Bottom = std::max(S(Margin) + S(IconSize), TextTop + TextHeight);
    Layout.Width =
        std::max(Layout.Text.Left + TextWidth + S(Margin), S(ButtonWidth) + 2 * S(Margin));
    const int ButtonTop = Bottom + S(Spacing);
    Layout.Button = {
        (Layout.Width - S(ButtonWidth)) / 2, ButtonTop, S(ButtonWidth), S(ButtonHeight)};
    Layout.Height = ButtonTop + S(ButtonHeight) + S(BottomMargin);
    return Layout;
}

void RunMessageBox(TMessageBox Box, TForm* Owner)
{
    Box.Owner = Owner;
    const Backend::TScreen Screen = Backend::Screen();
    Box.TextWidthLimit = MessageTextWidthLimit(Screen.WorkArea);
    Box.Scale = DesignScale(Screen.PixelsPerInch, 96, 0, 0);
    struct TShown {
        TShown() { ++BoxesShown; }
        ~TShown() { --BoxesShown; }
        TShown(const TShown&) = delete;
        TShown& operator=(const TShown&) = delete;
    } Shown;
    Backend::RunMessageBox(Box);
}

bool ModalBoxShown()
{
    return BoxesShown > 0;
}
