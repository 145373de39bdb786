#include "platform/qt/EditField.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "platform/Backend.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/KeyStroke.h"
#include "platform/qt/TextWidgets.h"

TEditField::TEditField(TEdit& Edit)
    : TPeerWidget(Edit)
{
    if (Edit.MaxLength() > 0)
        setMaxLength(Edit.MaxLength());
    if (Edit.DigitsOnlyHint())
        setInputMethodHints(Qt::ImhDigitsOnly);
    LinkLabelsTo(Edit, *this);
    ShowAll();
}

TEdit& TEditField::Edit() const
{
    return static_cast<TEdit&>(Control());
}

std::string TEditField::Text() const
{
    return text().toStdString();
}

void TEditField::SetText(const std::string& Text)
{
    // New text ends a composition: what was being composed belonged to the old one.
    CancelComposing();
    setText(QString::fromStdString(Text));
}

void TEditField::SelectAll()
{
    selectAll();
}

void TEditField::Announce(const std::string& Text)
{
    ::Announce(*this, QString::fromStdString(Text));
}

void TEditField::ShowChange(TChange What)
{
    if (What != TChange::ReadOnly)
        return;
    if (Edit().ReadOnly())
        CancelComposing();
    setReadOnly(Edit().ReadOnly());
}

// Only a key without text reaches the native field as it is; every character goes through the
// control's filter, and the field does with what is kept what the platform says.
void TEditField::keyPressEvent(QKeyEvent* Event)
{
    const TFieldKey Key = FieldKey(KeyStroke(*Event));
    if (Key.Kind == TFieldKey::Native)
        QLineEdit::keyPressEvent(Event);
    else if (Key.Kind == TFieldKey::Type)
        Type(Edit().CharTyped(Key.Char).Char);
}

void TEditField::Type(char32_t Char)
{
    switch (FieldEdit(Char)) {
    case TFieldEdit::DeleteBack: {
        QKeyEvent Backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&Backspace);
        break;
    }
    case TFieldEdit::Insert: {
        QKeyEvent Typed(
            QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&Char, 1));
        QLineEdit::keyPressEvent(&Typed);
        break;
    }
    case TFieldEdit::Nothing:
        break;
    }
}

// Composed text never arrives as key presses. What an input method commits is typed here one
// character at a time, through the filter when there is one; its unfinished text is shown
// meanwhile, but never in a read-only field.
void TEditField::inputMethodEvent(QInputMethodEvent* Event)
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
        const TFilteredChar Kept = Edit().CharTyped(Code);
        if (Kept.Failed)
            break;
        if (Kept.Char != 0)
            Type(Kept.Char);
    }
    if (Editable && !Event->preeditString().isEmpty())
        ShowComposing(*Event);
}

// Only committed text replaces the selection: it is set aside while the unfinished text shows at
// its start, and given back when the composition ends, whether by a commit or not.
void TEditField::ShowComposing(const QInputMethodEvent& Event)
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
void TEditField::CancelComposing()
{
    if (!FComposing)
        return;
    if (hasFocus())
        QGuiApplication::inputMethod()->reset();
    FKeptSelection = {0, 0};
    EndComposing();
}

void TEditField::EndComposing()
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

void TEditField::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // A focus the toolkit is told to give (by a test, a screen reader) comes as the form gives it.
    if (Event->reason() == Qt::OtherFocusReason && Edit().Owner())
        Edit().Owner()->FocusControl(Edit());
}

std::unique_ptr<TEditPeer> Backend::MakePeer(TEdit& Edit)
{
    return std::make_unique<TEditField>(Edit);
}
