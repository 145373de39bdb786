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

class TEdit;

enum TFormBorderStyle { bsSizeable, bsSingle };
enum TPosition { poDesigned, poScreenCenter };

// A form built from a design, shown as the page's form. It owns its controls. Keys work as in a
// dialog: Tab cycles the tab stops, Enter clicks the default button, access keys click their
// buttons.
class TForm : public TObject {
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

    // Makes the form's elements, or takes over those the page already has, once the design has
    // been loaded.
    void Loaded();
    void Show();
    void Close();

    // Called by each control the form owns, as it is made.
    void InsertComponent(TControl* Control);
    Dom::TNode Node() const { return FNode; }
    TControl* ControlOf(Dom::TNode Node) const;

    // A key pressed anywhere on the page, before the focused control sees it; true when the form
    // took it.
    bool DialogKey(const TKeyStroke& Key);
    // The focus rests on the form itself.
    void FocusSelf() const;
    // The default frame goes to the button that Enter would click.
    void ShowDefaultFrame();

private:
    // The controls as the form's rules see them: the tab order first, then the other buttons.
    std::vector<TControl*> RuledControls() const;
    TFormState State(const std::vector<TControl*>& Controls) const;
    void FocusControl(TControl& Control);

    std::string FName;
    std::string FCaption;
    TFont FFont;
    int FClientWidth = 0, FClientHeight = 0;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    int FHelpContext = 0;
    Dom::TNode FNode = Dom::None;
    std::vector<std::unique_ptr<TControl>> FComponents;
    std::vector<TControl*> FTabOrder;
};
