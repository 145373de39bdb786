#pragma once

#include "platform/Keys.h"

class QKeyEvent;

// A key press as the platform's rules describe it.
TKeyStroke KeyStroke(const QKeyEvent& Event);

// Whether the key is Space held with Alt, Ctrl or Meta: it types no blank, so it presses no button.
bool IsChordedSpace(const QKeyEvent& Event);
