#pragma once

#include <QString>
#include <string>

#include "platform/Graphics.h"

class QWidget;

// A control's font as the design gives it, with every attribute set so that nothing is taken
// over from the parent (a bold group box must not make its children bold).
void SetDesignFont(QWidget& Control, const TFont& Font);

// The settings every control of a design takes, in the platform's terms, over a widget class of
// the toolkit's.
template <class TWidget> class TDesigned : public TWidget {
public:
    using TWidget::TWidget;

    void SetName(const std::string& Name) { this->setObjectName(QString::fromStdString(Name)); }
    void SetParent(QWidget* Parent) { this->setParent(Parent); }
    void SetBounds(int Left, int Top, int Width, int Height)
    {
        this->setGeometry(Left, Top, Width, Height);
    }
    void SetFont(const TFont& Font) { SetDesignFont(*this, Font); }
    // A help context stands for a help button's click within the control.
    void SetHelpContext(int HelpContext) { this->setProperty("HelpContext", HelpContext); }
};
