// The fatal-message log: one line per call, appended to the file that VN_FATAL_LOG names
// (default "c:\Fatal.lst", a stored path mapped to the host like every other). The first line
// written by a process truncates the file (only one that is surely a fatal log, FatalLogTarget.h:
// any other is left as it is, said once on standard error); later ones append. A log that cannot
// be opened is said once on standard error too. The file is opened and closed
// for every line, so a crash never loses what was logged before it. A log that is no file is
// written without waiting for another program: the program's own standard error ("/dev/stderr")
// where it stands, a pipe or a device without blocking (a pipe nobody reads, or that is full,
// loses the line, said once on standard error). Every failure that is
// swallowed leaves its line here (see ErrorBoundary.h). Logging never fails: a program short of
// memory still gets its line, written to the path mapped last without anything allocated.
#pragma once

#include <string>

namespace plat {

// Appends text and a line end; nothing happens when the file cannot be opened. A program that
// asked for it also finds the line on standard error.
void fatalLog(const char* text) noexcept;

// Why the programs must not start with the log where VN_FATAL_LOG (or the default) puts it
// (FatalLogTarget.h): an existing file that is no fatal log, which the first line would empty, a
// log that may not be written, a descriptor of the program's own making. Empty when the log may
// go there: no file yet, a log, standard error, a device or a pipe (written into), a folder
// (nothing is written). When refused, no line goes to that file from then on.
std::string fatalLogRefusal();

// From now on every line also goes to standard error, as "[fatal log] TEXT" in UTF-8 (the
// programs people run from a terminal ask for this; the file gets its line all the same, unless
// the log is standard error itself: "/dev/stderr", or the file or pipe it goes to, gets each
// line once, as that copy).
void copyFatalLogToStandardError(bool copy);

// The host path the next line goes to.
std::string fatalLogPath();

// Makes the next line truncate the file again, as at the start of a process, and maps the
// setting as it is now (tests only).
void restartFatalLogForTest();

} // namespace plat
