#pragma once

// A back end of the tests' own: it records what the core asks of it and lets a test play the
// user's part through the controls' events. No toolkit, no display.
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Peers.h"

class TControl;

namespace Fake {

struct TShownBox {
    TMessageBox Box;
    bool ModalWhileShown = false;
};

struct TState {
    std::vector<TShownBox> Boxes;
    int BoxFailuresLeft = 0;
    // What the user does while a box is shown.
    std::function<void()> WhileBoxShown;
    // Every update a peer was told of, as "Name:What".
    std::vector<std::string> Updates;
    // The control the toolkit focused last ("" for a form, which has no name in tests).
    std::string NativeFocus;
    std::vector<std::string> Announced;
    bool Running = false;
    bool QuitCalled = false;
    int PixelsPerInch = 96;
    // Every text is this wide per character and this high per line; a font's ascent and descent.
    int CharWidth = 7;
    int LineHeight = 16;
    double Ascent = 10.0;
    double Descent = 2.4;
};

TState& State();
void Reset();

// The native text of an edit field, and what a test types there.
struct TEditText {
    std::string Text;
    bool SelectedAll = false;
};
TEditText& EditText(const TControl& Edit);

} // namespace Fake
