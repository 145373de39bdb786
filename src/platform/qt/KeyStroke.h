#pragma once

#include "platform/Keys.h"

class QKeyEvent;

// A key press as the platform's rules describe it.
TKeyStroke KeyStroke(const QKeyEvent& Event);
