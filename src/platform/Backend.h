#pragma once

#include <string>

struct TMessageBox;

// What the platform's shared part asks of the back end, beside the classes each back end
// provides (TForm, the controls, TApplication's start, loop and end).

// The full path of the running executable.
std::string ExecutablePath();

// Shows the box in the toolkit's own modal window and returns once it is dismissed.
void ShowNativeMessageBox(const TMessageBox& Message);
