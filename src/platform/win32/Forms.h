#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/FormRules.h"
#include "platform/Scaling.h"
#include "platform/SysUtils.h"

class TBitBtn;

enum TFormBorderStyle { bsSizeable, bsSingle };
enum TPosition { poDesigned, poScreenCenter };

// A top-level window built from a design. It owns its controls. Keys work as in a dialog: Tab
// cycles the tab stops, Enter clicks the default button, access keys click their buttons.
class TForm : public TWindow {
public:
    TForm();
    ~TForm() override;

    void SetName(std::string Name) { FName = std::move(Name); }
    void SetCaption(const std::string& Caption) { FCaption = Caption; }
    void SetClientSize(int Width, int Height);
    void SetBorderStyle(TFormBorderStyle BorderStyle) { FBorderStyle = BorderStyle; }
    void SetPosition(TPosition Position) { FPosition = Position; }
    void SetPixelsPerInch(int PixelsPerInch) { FPixelsPerInch = PixelsPerInch; }
    void SetTextHeight(int TextHeight) { FTextHeight = TextHeight; }
    void SetFont(const TFont& Font) { FFont = Font; }
    void SetTabOrder(std::initializer_list<TControl*> Controls) { FTabOrder = Controls; }
    void SetHelpContext(int HelpContext) { FHelpContext = HelpContext; }
    int HelpContext() const { return FHelpContext; }

    // Makes the window and its controls once the design has been loaded.
    void Loaded();
    void Show();
    void Close();

    // Called by each control the form owns, as it is made.
    void InsertComponent(TControl* Control);

    // The keys the window handles before the focused control sees them; true when handled.
    bool DialogKey(const TMessage& Message);
    // Buttons draw the default frame on the button that Enter would click.
    void RedrawButtons() const;
    bool IsDefaultNow(const TBitBtn& Button) const;

protected:
    intptr_t WndProc(TMessage& Message) override;

private:
    // The controls as the form's rules see them: the tab order first, then the other buttons.
    std::vector<TControl*> RuledControls() const;
    TFormState State(const std::vector<TControl*>& Controls) const;
    void FocusControl(TControl& Control);
    void FocusFirst();

    std::string FName;
    std::string FCaption;
    TFont FFont;
    int FClientWidth = 0, FClientHeight = 0;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    int FHelpContext = 0;
    // The design's text height on this screen, 0 until the form is loaded.
    int FScreenTextHeight = 0;
    std::vector<std::unique_ptr<TControl>> FComponents;
    std::vector<TControl*> FTabOrder;
    HWND FSavedFocus = nullptr;
    bool FActivated = false;
    bool FShown = false;
};
