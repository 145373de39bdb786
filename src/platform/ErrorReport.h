#pragma once

#include <string>

// The application title of an executable: its file name (after the last "/" or "\", so that a
// Windows and a POSIX path give the same) up to the first ".", every character after the first in
// lower case.
std::string ApplicationTitle(const std::string& ExecutablePath);

// The error report's text: a full stop is added unless the message is empty or already ends in
// "." or a character below it.
std::string ErrorReportText(const std::string& Message);
