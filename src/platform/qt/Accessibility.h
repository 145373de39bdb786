#pragma once

class QString;
class QWidget;

// Makes the window classes read by a screen reader as what they are: the form as a top-level
// window, each button with its access key, a message box as an alert.
void InstallAccessibility();

// Tells a screen reader of Text, which has appeared in Control away from the focus, without moving
// the focus.
void Announce(QWidget& Control, const QString& Text);

// Tells a screen reader that Button may have become, or ceased to be, the one Enter clicks.
void DefaultStateChanged(QWidget& Button);
