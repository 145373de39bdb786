#pragma once

#include <QLineEdit>
#include <string>
#include <utility>

#include "platform/qt/PeerWidget.h"

class TEdit;

// An edit field's peer: the toolkit's field edits the text natively. Every typed character is
// offered to the field's control first, which may drop or change it. Text an input method
// composes (dead keys, Compose, an on-screen keyboard, any input method's commit) is offered one
// character at a time, like typed text.
class TEditField final : public TPeerWidget<QLineEdit, TEditPeer> {
    Q_OBJECT

public:
    explicit TEditField(TEdit& Edit);

    std::string Text() const override;
    void SetText(const std::string& Text) override;
    void SelectAll() override;
    void Announce(const std::string& Text) override;

    // An input method's unfinished text is shown; it is no part of Text.
    bool Composing() const { return FComposing; }

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    TEdit& Edit() const;
    void ShowChange(TChange What) override;
    void Type(char32_t Char);
    void ShowComposing(const QInputMethodEvent& Event);
    void EndComposing();
    void CancelComposing();

    bool FComposing = false;
    std::pair<int, int> FKeptSelection {0, 0};
};
