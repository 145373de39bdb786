#pragma once

#include <QWidget>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/FormRules.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"

class QKeyEvent;
class QTimer;
class TBitBtn;
class TWindowManagerWatch;

enum TFormBorderStyle { bsSizeable, bsSingle };
enum TPosition { poDesigned, poScreenCenter };

// A top-level window built from a design. Keys work as in a dialog: Tab cycles the tab stops,
// Enter clicks the default button, access keys click their buttons.
class TForm : public TDesigned<QWidget> {
    Q_OBJECT

public:
    using enum TFormBorderStyle;
    using enum TPosition;

    explicit TForm(QWidget* Parent = nullptr);
    ~TForm() override;

    void SetCaption(const std::string& Caption) { setWindowTitle(QString::fromStdString(Caption)); }
    void SetClientSize(int Width, int Height) { resize(Width, Height); }
    void SetBorderStyle(TFormBorderStyle BorderStyle) { FBorderStyle = BorderStyle; }
    void SetPosition(TPosition Position) { FPosition = Position; }
    void SetPixelsPerInch(int PixelsPerInch) { FPixelsPerInch = PixelsPerInch; }
    void SetTextHeight(int TextHeight) { FTextHeight = TextHeight; }
    // The controls Tab stops at, in order.
    void SetTabOrder(std::initializer_list<QWidget*> Controls) { FTabOrder = Controls; }

    // Completes the form once its design has been loaded.
    void Loaded();
    void Close() { close(); }

    // The keys the window handles before the focused control sees them.
    bool DialogKey(const QKeyEvent& Event);
    // Whether the button carries the default frame: the one Enter would click.
    bool ShowsDefaultFrame(const TBitBtn& Button) const;

    void setVisible(bool Visible) override;

protected:
    bool focusNextPrevChild(bool Next) override;
    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void ScaleToTextHeight();
    void MoveToScreenCentre();
    void PrepareSingleBorder();
    void AdaptSizeHints();
    void KeepDesignSize();
    void SelectFirst();
    // The controls as the form's rules see them: the tab order first, then the other buttons.
    std::vector<QWidget*> RuledControls() const;
    TFormState State(const std::vector<QWidget*>& Controls) const;

    TFormBorderStyle FBorderStyle = bsSizeable;
    TPosition FPosition = poDesigned;
    int FPixelsPerInch = 96;
    int FTextHeight = 13;
    std::vector<QWidget*> FTabOrder;
    QSize FDesignSize;
    bool FActivated = false;
    bool FPositioned = false;
    std::unique_ptr<TWindowManagerWatch> FWindowManagerWatch;
    QTimer* FKeepSizeTimer = nullptr;
    int FSizeRequests = 0;
    bool FSizeFixed = false;
    bool FSizeFixTried = false;
    bool FSizeFixSettled = false;
};
