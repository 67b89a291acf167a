// Why the program was asked to end (QuitRequest.h), for a program that ends differently by the
// cause: a quit request from outside (a signal), the close of the main window while a modal box
// held it disabled, or the exit time (VN_EXIT_AFTER_MS) come while a line waited.
#pragma once

namespace plat {

enum class QuitCause { Outside, MainWindowClosed, ExitTime };

// requestQuit, noting the cause first; the first cause noted stands.
void requestQuitFor(QuitCause cause);
// The cause of the quit request: Outside unless requestQuitFor gave another.
QuitCause quitCause();

} // namespace plat
