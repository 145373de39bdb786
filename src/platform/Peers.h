#pragma once

#include <string>

// A control's native counterpart, made by the back end from the control and told of every change
// to it. The control holds its state and decides every rule; the peer only shows it with the
// toolkit's means and reports what the user does there (see Backend.h for those events).

// What changed about a control; the peer reads the new value from its control.
enum class TChange {
    // Place and size (TControl::BoundsRect), font (TControl::ShownFont) and everything else that
    // scales, as when the form is loaded or the screen's pixels per inch change.
    Metrics,
    Caption,
    Enabled,
    Visible,
    ReadOnly,
    // Whether a button carries the default frame (TBitBtn::ShowsDefaultFrame).
    DefaultFrame,
};

class TPeer {
public:
    TPeer() = default;
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;
    virtual ~TPeer() = default;

    virtual void Update(TChange What) = 0;
    // Gives the control, or the form itself, the keyboard focus.
    virtual void Focus() = 0;
};

// An edit field's peer: the text lives in the native field, which edits it.
class TEditPeer : public TPeer {
public:
    virtual std::string Text() const = 0;
    // Replaces the text; an input method's unfinished text goes with the old one.
    virtual void SetText(const std::string& Text) = 0;
    virtual void SelectAll() = 0;
    // Tells a screen reader of the text without moving the focus.
    virtual void Announce(const std::string& Text) = 0;
};

// A form's peer: the top-level window.
class TFormPeer : public TPeer {
public:
    // Shows the window with its hints (border, place, icon), activated.
    virtual void Show() = 0;
    // Takes the window away.
    virtual void Close() = 0;
};
