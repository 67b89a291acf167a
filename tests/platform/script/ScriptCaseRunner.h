// Runs a script the way the case files are run and answers what it showed: one line per
// MsgBox, "compile error N line L col C" for the first syntax error (with ": DESCRIPTION" when
// the parser says more than the number's text), "error N line L" for an error that ended the
// run, "reported N" for an error the host was told of (one raised in a Class_Terminate). The
// interpreter is closed before the lines are answered, so what the script's objects show as
// they terminate at the end is there too. The host offers "Bag", an object with a default
// property, an indexed Item, Count, Add, Self and Make, and For Each.
// A line "' text: NAME" starts another text, compiled and run on its own after the ones before
// it, as a host adds its texts: a compile error stops only its own text. In a case of several
// texts, an error line names the text that holds it and the calls it came out of, innermost
// first: "error N line L of NAME, called from line L2 of NAME2".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat::script::testing {

// `maximumStatements`: the loop guard of each outermost run.
std::vector<std::string> runScriptCase(const std::string& source, uint64_t maximumStatements = 5'000'000);

} // namespace plat::script::testing
