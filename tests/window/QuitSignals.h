// What the tests of the quitting signals share: the signals that end kestrun and vnnet as closing
// their window does (with a word for the tests' names), and a vnnet script whose page stays once
// it has run, its watched line telling that it has.
#pragma once

#include <csignal>
#include <utility>

namespace window_test {

inline constexpr std::pair<int, const char*> quitSignals[] = {{SIGINT, "Int"}, {SIGTERM, "Term"}, {SIGHUP, "Hup"}};

inline constexpr const char* stayingScript = "new e TextEcho\n"
                                             "watch e.out\n"
                                             "new shown TextDisplay at 10 10 200 24\n"
                                             "default shown.val waiting for a signal\n"
                                             "link\n"
                                             "inject e.in ready\n";

} // namespace window_test
