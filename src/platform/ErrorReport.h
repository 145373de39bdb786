#pragma once

#include <string>

// The application title of an executable: its file name up to the first ".", all but the first
// character in lower case.
std::string ApplicationTitle(const std::string& ExecutablePath);

// The error report's text: a full stop is added unless the message is empty or already ends in
// "." or a character below it.
std::string ErrorReportText(const std::string& Message);
