// The fatal-message log: one line per call, appended to the file that VN_FATAL_LOG names
// (default "c:\Fatal.lst", a stored path mapped to the host like every other). The first line
// written by a process truncates the file; later ones append. The file is opened and closed
// for every line, so a crash never loses what was logged before it. Every failure that is
// swallowed leaves its line here (see ErrorBoundary.h).
#pragma once

#include <string>

namespace plat {

// Appends text and a line end; nothing happens when the file cannot be opened. A program that
// asked for it also finds the line on standard error.
void fatalLog(const char* text);

// From now on every line also goes to standard error, as "[fatal log] TEXT" in UTF-8 (the
// programs people run from a terminal ask for this; the file gets its line all the same).
void copyFatalLogToStandardError(bool copy);

// The host path the next line goes to.
std::string fatalLogPath();

// Makes the next line truncate the file again, as at the start of a process (tests only).
void restartFatalLogForTest();

} // namespace plat
