// Reading a vnnet script: a file, or the standard input for "-" (a closed one is an error, not
// an empty script). A script is a text in UTF-8 (a leading byte-order mark is skipped); bytes
// that are not UTF-8 are taken as Windows-1252, and either way the script becomes an engine
// text. Each line of a UTF-8 script (comments aside) that holds a character the code page
// lacks, which becomes '?', gets a warning on standard error that names it. A file that holds
// control characters other than tabs, line and page breaks (a project document, a picture) or
// passes 16 MB is no script (tools/words/TextFile.h). A FIFO, a pipe or a terminal is read as
// its writer sends, until the program is ending (its exit time, a quit signal).
#pragma once

#include <optional>
#include <string>

namespace vnnet {

// The script as an engine text; none, with the line that says why in `error`, when it cannot
// be read or is no script, and none with `error` empty when the program's end came while the
// read waited for the script's writer.
std::optional<std::string> readScript(const std::string& path, std::string& error);

} // namespace vnnet
