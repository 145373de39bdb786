#include "platform/StdCtrls.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <optional>
#include <utility>

#include "platform/Accessibility.h"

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

// A character as the key filter sees it: its code below 256, otherwise a byte of 128 or more.
char FilterChar(char32_t Code)
{
    return static_cast<char>(Code < 256 ? Code : 0x80);
}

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
    return FilterChar(Text[0].unicode());
}

} // namespace

std::string TEdit::Text() const
{
    return text().toStdString();
}

void TEdit::SetText(const std::string& Text)
{
    // New text ends a composition: what was being composed belonged to the old one.
    CancelComposing();
    const QString New = QString::fromStdString(Text);
    // A read-only field shows what the program has to say; said away from the focus, it would
    // go unheard by a screen reader.
    const bool Unheard = isReadOnly() && !hasFocus() && !New.isEmpty() && New != text();
    setText(New);
    if (Unheard)
        Announce(*this, New);
}

void TEdit::SetReadOnly(bool ReadOnly)
{
    if (ReadOnly)
        CancelComposing();
    setReadOnly(ReadOnly);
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
    if (Key == *Typed && (Key != '\b' || Event->key() == Qt::Key_Backspace))
        QLineEdit::keyPressEvent(Event);
    else
        Type(Key, {});
}

// The field acts on the character it is given: a backspace deletes whatever gave it (Ctrl+H as
// well), any other character is typed, replacing the selection and within MaxLength. Text is the
// character itself when the filter kept it, as a byte stands for every character beyond 255.
void TEdit::Type(char Key, const QString& Text)
{
    if (Key == '\b') {
        QKeyEvent Backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&Backspace);
        return;
    }
    QKeyEvent Typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
        Text.isEmpty() ? QString(QChar(static_cast<unsigned char>(Key))) : Text);
    QLineEdit::keyPressEvent(&Typed);
}

// Composed text never arrives as key presses. What an input method commits is typed here one
// character at a time, through the filter when there is one; its unfinished text is shown
// meanwhile, but never in a read-only field.
void TEdit::inputMethodEvent(QInputMethodEvent* Event)
{
    Event->accept();
    const QString Commit = Event->commitString();
    if (isReadOnly() || !Commit.isEmpty() || Event->replacementLength() > 0 ||
        Event->preeditString().isEmpty())
        EndComposing();
    const bool Editable = !isReadOnly();
    if (Editable && Event->replacementLength() > 0) {
        if (Commit.isEmpty()) {
            // Taking text away lets nothing in that the filter would refuse.
            QInputMethodEvent Deletion;
            Deletion.setCommitString({}, Event->replacementStart(), Event->replacementLength());
            QLineEdit::inputMethodEvent(&Deletion);
        } else {
            setSelection(cursorPosition() + Event->replacementStart(), Event->replacementLength());
        }
    }
    for (const char32_t Code : Commit.toUcs4()) {
        char Key = FilterChar(Code);
        if (OnKeyPress && !Dispatch([&] { OnKeyPress(this, Key); }))
            break;
        if (Key != 0)
            Type(Key, Key == FilterChar(Code) ? QString::fromUcs4(&Code, 1) : QString());
    }
    if (Editable && !Event->preeditString().isEmpty())
        ShowComposing(*Event);
}

// Only committed text replaces the selection: it is set aside while the unfinished text shows at
// its start, and given back when the composition ends, whether by a commit or not.
void TEdit::ShowComposing(const QInputMethodEvent& Event)
{
    if (!FComposing && hasSelectedText()) {
        FKeptSelection = {selectionStart(), selectionLength()};
        setCursorPosition(selectionStart());
    }
    QInputMethodEvent Preedit(Event.preeditString(), Event.attributes());
    QLineEdit::inputMethodEvent(&Preedit);
    FComposing = true;
}

// The input method forgets what it was composing, and the field no longer shows it.
void TEdit::CancelComposing()
{
    if (!FComposing)
        return;
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    FKeptSelection = {0, 0};
    EndComposing();
}

void TEdit::EndComposing()
{
    if (!FComposing)
        return;
    QInputMethodEvent End;
    QLineEdit::inputMethodEvent(&End);
    FComposing = false;
    const auto [Start, Length] = std::exchange(FKeptSelection, {0, 0});
    if (Length > 0 && Start + Length <= text().size())
        setSelection(Start, Length);
}

void TEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // The toolkit selects on Tab and Backtab itself; a focus set by the program selects too.
    if (Event->reason() == Qt::OtherFocusReason)
        selectAll();
}
