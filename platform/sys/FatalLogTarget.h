// Which file the fatal log may write. The log's first line of a run empties its file, so an
// existing regular file is written only when it surely is a fatal log: one this program made,
// which carries the mark of one (the extended attribute "user.vandrel.fatal-log", set when the
// log makes or empties its file). An empty file holds nothing to lose and is taken as a new one.
// Any other file (a user's text, the script being run, a document) is refused and stays as it
// is, byte for byte; so is a log nobody may write (mode 0444, root's too) and one this user may
// not write. The program's own standard error is taken as it stands (by any of its names:
// "/dev/stderr", or the file it is redirected to, appended or not), and so are a pipe, a device
// and a descriptor the program was started with; a descriptor of the program's own making (its
// internal pipes, "/dev/fd/N") is refused. A file system that keeps no extended attributes
// cannot carry the mark: a log made there is refused at the next run.
#pragma once

#include <string>

namespace plat {

// Why the fatal log must not write the host path; empty when it may (no file yet, a marked log,
// an empty file, standard error, a pipe or device, a folder: nothing is written there). At the
// log's default place (VN_FATAL_LOG unset: the program's own "Fatal.lst" of drive C), which the
// user did not name, an unmarked log that earlier builds left there (only lines ended by CR LF,
// no other stored file of the system's) is taken too, and marked once written.
std::string fatalLogTargetRefusal(const std::string& host, bool defaultPlace = false);

// Marks the regular file at the host path as a fatal log (after the log made or emptied it).
void markAsFatalLog(const std::string& host);

// Whether the regular file at the host path carries the mark.
bool isMarkedFatalLog(const std::string& host);

} // namespace plat
