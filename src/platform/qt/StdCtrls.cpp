#include "platform/StdCtrls.h"

#include <QKeyEvent>
#include <optional>

TLabel::TLabel(QWidget* Parent)
    : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::setAutoSize(bool AutoSize)
{
    FAutoSize = AutoSize;
    AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize)
        return;
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
}

namespace {

// The character a key yields, as the platform's keyboard delivers characters: Ctrl with a letter
// gives its control code, Backspace, Enter and Escape give 8, 13 and 27, and keys without a
// character (Delete, arrows, function keys, Shift+Insert) give none. A character beyond ASCII
// arrives as one byte of 128 or more.
std::optional<char> KeyChar(const QKeyEvent& Event)
{
    const int Key = Event.key();
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    if (Modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const bool Control = Modifiers & Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Backspace:
        return Control ? '\x7F' : '\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return '\r';
    case Qt::Key_Escape:
        return '\x1B';
    case Qt::Key_Delete:
        return std::nullopt;
    default:
        break;
    }
    if (Control)
        return Key >= Qt::Key_A && Key <= Qt::Key_Z ? std::optional<char>(Key - Qt::Key_A + 1)
                                                    : std::nullopt;
    const QString Text = Event.text();
    if (Text.isEmpty() || Text[0].unicode() < 32 || Text[0].unicode() == 127)
        return std::nullopt;
    const char16_t Code = Text[0].unicode();
    return static_cast<char>(Code < 256 ? Code : 0x80);
}

} // namespace

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& Text)
{
    setText(QString::fromStdString(Text));
}

void TEdit::keyPressEvent(QKeyEvent* Event)
{
    const std::optional<char> Typed = KeyChar(*Event);
    if (!Typed || !OnKeyPress) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    char Key = *Typed;
    if (!Dispatch([&] { OnKeyPress(this, Key); }) || Key == 0)
        return;
    // The field acts on the character it is given: a backspace deletes whatever key gave it
    // (Ctrl+H as well), and a character the handler put in place of the typed one is typed.
    if (Key == '\b' && Event->key() != Qt::Key_Backspace) {
        QKeyEvent Backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&Backspace);
    } else if (Key != *Typed) {
        QKeyEvent Replaced(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
            QString(QChar(static_cast<unsigned char>(Key))));
        QLineEdit::keyPressEvent(&Replaced);
    } else {
        QLineEdit::keyPressEvent(Event);
    }
}

void TEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // The toolkit selects on Tab and Backtab itself; a focus set by the program selects too.
    if (Event->reason() == Qt::OtherFocusReason)
        selectAll();
}
