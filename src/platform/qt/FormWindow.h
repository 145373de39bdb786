#pragma once

#include <QSize>
#include <QWidget>
#include <memory>

#include "platform/qt/PeerWidget.h"

class QTimer;
class TForm;
class TMaximiseRequestWatch;
class TWindowManagerWatch;

// A form's peer: the top-level window, with the window manager's hints (centred, a single border
// that keeps the design's size, the icons). Activation, the focus moving within it and requests
// to close it go to the form, and so does the toolkit's own move to the next control.
class TFormWindow final : public TPeerWidget<QWidget, TFormPeer> {
    Q_OBJECT

public:
    explicit TFormWindow(TForm& Form);
    ~TFormWindow() override;

    TForm& Form() const;

    void Show() override;
    void Close() override;
    void Focus() override { setFocus(Qt::OtherFocusReason); }

    void setVisible(bool Visible) override;

protected:
    bool focusNextPrevChild(bool Next) override;
    bool event(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void ShowChange(TChange What) override;
    void SetBounds() override;
    void MoveToScreenCentre();
    void PrepareSingleBorder();
    void AdaptSizeHints();
    void MaximiseWhileFixed();
    void FreeSize();
    void KeepDesignSize();

    QSize FDesignSize;
    bool FPositioned = false;
    bool FClosing = false;
    std::unique_ptr<TWindowManagerWatch> FWindowManagerWatch;
    std::unique_ptr<TMaximiseRequestWatch> FMaximiseRequests;
    QTimer* FKeepSizeTimer = nullptr;
    int FSizeRequests = 0;
    bool FSizeFixed = false;
    bool FSizeFixTried = false;
    bool FSizeFixSettled = false;
};
