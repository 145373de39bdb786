#pragma once

#include <string>
#include <string_view>

// What a screen reader is told, decided once for every back end's accessibility bridge: a button
// names its access key as its shortcut, a message box is read as an alert the moment it opens
// with OK focused, a form is a window of its own, and a text the program puts where the user
// would not hear it is announced.

// The shortcut a button names: "Alt+" and its access key; empty for a caption with none.
std::string AccessKeyShortcut(std::string_view Caption);

// Whether a field's new text is announced: a read-only field changed away from the focus would
// go unheard otherwise. Emptying a field is no news.
bool AnnouncesChange(bool ReadOnly, bool Focused, const std::string& Old, const std::string& New);
