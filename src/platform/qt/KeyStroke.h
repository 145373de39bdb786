#pragma once

#include "platform/Keys.h"

class QKeyEvent;

// A key press as the platform's rules describe it.
TKeyStroke KeyStroke(const QKeyEvent& Event);

// The first character of a key's text, 0 for none.
char32_t KeyText(const QKeyEvent& Event);
