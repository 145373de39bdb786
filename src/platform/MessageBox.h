#pragma once

#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Scaling.h"

class TForm;

enum TBoxIcon { biError, biInformation };

// A modal box as the platform shows it: the system's icon left of the text, one "OK" button
// centred below, which is both the default and the cancel button (a click, Enter, Escape and the
// title bar's close all dismiss it), the whole box centred on the screen and owned by the
// application's main form, which takes no input while it is shown.
// Where a box shows its parts, in its client area.
struct TBoxLayout {
    TRect Icon;
    TRect Text;
    TRect Button;
    int Width = 0;
    int Height = 0;
};

struct TMessageBox {
    std::string Title;
    // The message's lines: a carriage return separates them.
    std::vector<std::string> Lines;
    TBoxIcon Icon = biInformation;
    std::string Button = "OK";
    // The window that takes no input while the box is shown: the main form, or none yet.
    TForm* Owner = nullptr;
    // Set as the box is shown: a line wider than this wraps at word boundaries, and the box's
    // icon, margins and button are scaled by Scale to the screen.
    int TextWidthLimit = 0;
    TScale Scale;

    // The box's parts for its text, measured as wrapped at TextWidthLimit: the icon at the top
    // left, the text right of it and centred on it, the button centred below both.
    TBoxLayout Layout(int TextWidth, int TextHeight) const;
};

TMessageBox MessageBoxFor(const std::string& Title, const std::string& Text, TBoxIcon Icon);

// A line wider than this wraps at word boundaries: half the screen's work area.
int MessageTextWidthLimit(const TRect& WorkArea);

// Shows a box owned by the form and returns once the user has dismissed it.
void RunMessageBox(TMessageBox Box, TForm* Owner);
// While a box is shown its owner takes no input; a request to close the owner is refused too.
bool ModalBoxShown();
