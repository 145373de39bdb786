#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <utility>

#include "platform/Events.h"

// A static text; with AutoSize its height (and, without word wrap, its width) follows the text.
class TLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLabel(QWidget* Parent = nullptr);

    void setAutoSize(bool AutoSize);
    void AdjustBounds();

private:
    bool FAutoSize = true;
};

class TGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* Parent = nullptr)
        : QGroupBox(Parent)
    {
    }
};

// A one-line edit field. Every typed character is offered to OnKeyPress first; a handler that
// sets it to 0 drops the key. Text an input method composes (dead keys, Compose, an on-screen
// keyboard, any input method's commit) is offered one character at a time, like typed text.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* Parent = nullptr)
        : QLineEdit(Parent)
    {
    }

    std::string Text() const;
    void SetText(const std::string& Text);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool ReadOnly);

    // An input method's unfinished text is shown; it is no part of Text.
    bool Composing() const { return FComposing; }

    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void inputMethodEvent(QInputMethodEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;

private:
    void Type(char32_t Char);
    void ShowComposing(const QInputMethodEvent& Event);
    void EndComposing();
    void CancelComposing();

    bool FComposing = false;
    std::pair<int, int> FKeptSelection {0, 0};
};
