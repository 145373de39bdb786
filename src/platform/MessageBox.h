#pragma once

#include <string>
#include <vector>

class TForm;

enum TBoxIcon { biError, biInformation };

// A modal box as the platform shows it: the system's icon left of the text, one "OK" button
// centred below, which is both the default and the cancel button (a click, Enter, Escape and the
// title bar's close all dismiss it), the whole box centred on the screen and owned by the
// application's main form, which takes no input while it is shown.
struct TMessageBox {
    std::string Title;
    // The message's lines: a carriage return separates them.
    std::vector<std::string> Lines;
    TBoxIcon Icon = biInformation;
    // The window that takes no input while the box is shown: the main form, or none yet.
    TForm* Owner = nullptr;
};

TMessageBox MessageBoxFor(const std::string& Title, const std::string& Text, TBoxIcon Icon);

// A line wider than this wraps at word boundaries.
int MessageTextWidthLimit(int ScreenWidth);

// Shows a box owned by the form and returns once the user has dismissed it.
void RunMessageBox(TMessageBox Box, TForm* Owner);
// While a box is shown its owner takes no input; a request to close the owner is refused too.
bool ModalBoxShown();
