#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <string>
#include <utility>

#include "platform/Controls.h"
#include "platform/Events.h"
#include "platform/Graphics.h"

class TEdit;

// A static text; with AutoSize its height (and, without word wrap, its width) follows the text.
class TLabel : public TDesigned<QLabel> {
    Q_OBJECT

public:
    explicit TLabel(QWidget* Parent = nullptr);

    void SetCaption(const std::string& Caption) { setText(QString::fromStdString(Caption)); }
    void SetAlignment(TAlignment Alignment);
    void SetWordWrap(bool WordWrap) { setWordWrap(WordWrap); }
    void SetAutoSize(bool AutoSize);
    // The field the label names, for a screen reader.
    void SetFocusControl(TEdit* Control);
    void AdjustBounds();

private:
    bool FAutoSize = true;
};

class TGroupBox : public TDesigned<QGroupBox> {
    Q_OBJECT

public:
    explicit TGroupBox(QWidget* Parent = nullptr)
        : TDesigned(Parent)
    {
    }

    void SetCaption(const std::string& Caption) { setTitle(QString::fromStdString(Caption)); }
};

// A one-line edit field. Every typed character is offered to OnKeyPress first; a handler that
// sets it to 0 drops the key. Text an input method composes (dead keys, Compose, an on-screen
// keyboard, any input method's commit) is offered one character at a time, like typed text.
class TEdit : public TDesigned<QLineEdit> {
    Q_OBJECT

public:
    explicit TEdit(QWidget* Parent = nullptr)
        : TDesigned(Parent)
    {
    }

    std::string Text() const;
    void SetText(const std::string& Text);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool ReadOnly);
    void SetMaxLength(int MaxLength) { setMaxLength(MaxLength); }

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
