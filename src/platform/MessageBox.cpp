#include "platform/MessageBox.h"

#include "platform/Backend.h"

namespace {

int BoxesShown = 0;

} // namespace

TMessageBox MessageBoxFor(const std::string& Title, const std::string& Text, TBoxIcon Icon)
{
    TMessageBox Box {Title, {}, Icon};
    size_t Start = 0;
    for (size_t End; (End = Text.find('\r', Start)) != std::string::npos; Start = End + 1)
        Box.Lines.push_back(Text.substr(Start, End - Start));
    Box.Lines.push_back(Text.substr(Start));
    return Box;
}

int MessageTextWidthLimit(int ScreenWidth)
{
    return ScreenWidth / 2;
}

void RunMessageBox(TMessageBox Box, TForm* Owner)
{
    Box.Owner = Owner;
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
