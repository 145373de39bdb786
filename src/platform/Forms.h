#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/FormRules.h"
#include "platform/Keys.h"
#include "platform/SysUtils.h"

class TBitBtn;

enum TFormBorderStyle { bsSizeable, bsSingle };
// The buttons and menu a window's title bar offers, a set combined with |.
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// What the window's frame lets the user do, from its border style and icons.
struct TFrameHints {
    // The border can be dragged to another size.
    bool Resizable = false;
    // The system menu and the close button.
    bool SystemMenu = false;
    bool Minimize = false;
    bool Maximize = false;
};
enum TPosition { poDesigned, poScreenCenter };

// A top-level window built from a design. It owns its controls. Keys work as in a dialog: Tab
// cycles the tab stops, Enter clicks the default button, access keys click their buttons.
class TForm : public TControl {
public:
    TForm();
    ~TForm() override;

    // The client area's size; the form's caption is its title.
    void SetClientSize(int Width, int Height) { SetBounds(0, 0, Width, Height); }
    void SetBorderStyle(TFormBorderStyle BorderStyle) { FBorderStyle = BorderStyle; }
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderIcons(int BorderIcons) { FBorderIcons = BorderIcons; }
    int BorderIcons() const { return FBorderIcons; }
    TFrameHints FrameHints() const;
    void SetPosition(TPosition Position) { FPosition = Position; }
    TPosition Position() const { return FPosition; }
    void SetPixelsPerInch(int PixelsPerInch) { FPixelsPerInch = PixelsPerInch; }
    void SetTextHeight(int TextHeight) { FTextHeight = TextHeight; }
    // The controls Tab stops at, in order.
    void SetTabOrder(std::initializer_list<TControl*> Controls) { FTabOrder = Controls; }

    // Makes the window and its controls' peers once the design has been loaded.
    void Loaded();
    void Show();
    // Closes the form unless a box is shown; closing the main form ends the program.
    void Close();

    const std::vector<std::unique_ptr<TControl>>& Components() const { return FComponents; }
    // Called by each control the form owns, as it is made.
    void InsertComponent(TControl* Control);
    // The control with the focus; null while it rests on the form itself.
    TControl* ActiveControl() const { return FActiveControl; }
    // Moves the focus to the control, as the keyboard does: an edit field selects its text.
    void FocusControl(TControl& Control);
    // The focus rests on the form itself.
    void FocusSelf();
    const TScale& FormScale() const { return FScale; }
    // The pixels per inch at which the form is shown on a touch screen of that width: its
    // smallest button big enough for a finger, as far as the width allows.
    int TouchPixelsPerInch(int ScreenWidth) const;
    TFormPeer* FormPeer() const;

    // Events from the back end.
    // A key pressed while the form or one of its controls has the focus, before the control sees
    // it; true when the form took it.
    bool KeyDown(const TKeyStroke& Key);
    // The window was activated: the first time, the focus goes to the first tab stop; later, back
    // to the control that had it.
    void Activated();
    // The focus moved to the control, or to the form itself (null), by whatever means.
    void FocusChanged(TControl* Control);
    // The window is asked to close; false refuses it.
    bool CloseRequested();
    // The window went to a screen of other pixels per inch.
    void ScreenChanged();

    // Whether the button carries the default frame: the one Enter would click.
    bool ShowsDefaultFrame(const TBitBtn& Button) const;
    // Buttons show the default frame where it now is.
    void DefaultFrameChanged() const;

    TRect BoundsRect() const override;
    void CreatePeer() override;

private:
    void ComputeScale();
    void RestoreFocus();
    // The form font's text height on the screen; 0 when it has no font of its own.
    int ScreenTextHeight() const;
    // The controls as the form's rules see them: the tab order first, then the other buttons.
    std::vector<TControl*> RuledControls() const;
    TFormState State(const std::vector<TControl*>& Controls) const;

    TFormBorderStyle FBorderStyle = bsSizeable;
    int FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition FPosition = poDesigned;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    TScale FScale;
    std::vector<std::unique_ptr<TControl>> FComponents;
    std::vector<TControl*> FTabOrder;
    TControl* FActiveControl = nullptr;
    bool FActivated = false;
};
