// Signals whose only news is a failed write (a reader that went: SIGPIPE; a file past the size
// limit: SIGXFSZ) and whose default action ends the program. Turned into the write's own error,
// the writer says what failed and goes on. A do-nothing handler stands in for the default, not
// SIG_IGN: programs started later get the signal's default again. A signal the program was
// started to ignore, or that has a handler already, is left as it is.
#pragma once

namespace plat {

// Has a failed write's signal make the write fail instead (once per process is enough; again is
// harmless).
void turnIntoWriteError(int signal);

} // namespace plat
