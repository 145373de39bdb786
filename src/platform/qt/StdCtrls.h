#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <string>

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
// sets it to 0 drops the key.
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
    void SetReadOnly(bool ReadOnly) { setReadOnly(ReadOnly); }

    TKeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
};
