#pragma once

#include <string>
#include <string_view>

// What a screen reader is told that the core decides: the shortcut a button names, and which
// change of a field's text is announced. Roles, alerts and how an announcement is made are each
// accessibility bridge's own (the toolkit's, the page's live region).

// The shortcut a button names: "Alt+" and its access key; empty for a caption with none.
std::string AccessKeyShortcut(std::string_view Caption);

// Whether a field's new text is announced: a read-only field changed away from the focus would
// go unheard otherwise. Emptying a field is no news.
bool AnnouncesChange(bool ReadOnly, bool Focused, const std::string& Old, const std::string& New);
