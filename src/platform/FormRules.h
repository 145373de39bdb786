#pragma once

#include <vector>

#include "platform/Keys.h"

// The rules by which a form handles keys before its focused control sees them, moves the focus
// and shows its default button, decided on a toolkit-free view of its controls.

enum class TControlRole { Other, Edit, Button };

struct TControlInfo {
    TControlRole Role = TControlRole::Other;
    bool Enabled = true;
    bool Visible = true;
    // Listed in the design's tab order.
    bool TabStop = false;
    // The form's default button, which Enter in an edit field clicks.
    bool Default = false;
    // The letter after "&" in a button's caption, in upper case; 0 for none.
    char32_t AccessKey = 0;
};

// A form's controls, those in the design's tab order first and in that order, and the one that
// has the focus (-1 when the focus rests on the form itself).
struct TFormState {
    std::vector<TControlInfo> Controls;
    int Focused = -1;
};

struct TKeyAction {
    enum TKind {
        // The key goes on to the focused control.
        Pass,
        // The form takes the key and does nothing with it.
        Swallow,
        // Click the button Target.
        Click,
        // Move the focus to Target.
        Focus,
    };
    TKind Kind = Pass;
    int Target = -1;
};

// Tab and Shift+Tab cycle the tab stops; Enter clicks the focused button or, from an edit field,
// the enabled default button; Alt with a letter clicks the button with that access key wherever
// the focus is and is never typed; outside an edit field the letter alone does the same.
TKeyAction DialogKey(const TFormState& Form, const TKeyStroke& Key);

// The tab stop after (or before) the focused control, passing over disabled and hidden ones and
// wrapping around; from a control that is none, the first (or last). -1 when there is none.
int NextTabStop(const TFormState& Form, bool Forward);
// Where the focus goes when the form is first activated.
int FirstTabStop(const TFormState& Form);
// The button that carries the default frame: the one Enter would click. -1 for none.
int DefaultFrameButton(const TFormState& Form);
