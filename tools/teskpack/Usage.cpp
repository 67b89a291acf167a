#include "tools/teskpack/Usage.h"

namespace vn::teskpack {

const char* const usage =
    "usage: teskpack SOURCE OUTPUT   make the Tesk project document OUTPUT from the project\n"
    "                                source SOURCE\n"
    "       teskpack --help | -h     show this text (anywhere among the options)\n"
    "       teskpack -- SOURCE OUTPUT   -- ends the options: names may then begin with '-'\n"
    "\n"
    "A project source is a UTF-8 text of one statement a line: a document, its pages, their\n"
    "controls (PlugCompo controls carry the palette's processors) and the VBScript handlers.\n"
    "The section \"The source format\" of examples/README.md describes it; the examples/\n"
    "folders hold sources to start from.\n"
    "\n"
    "teskpack checks a source as it packs it: its statements and values; the processor types\n"
    "(vnnet --palette lists them) and the ports that input values and connections name (vnnet\n"
    "--ports TYPE); that a connection joins ports of one token type and flow kind; that an input\n"
    "value's kind fits the input's token type; that each handler is for an event its object\n"
    "fires and takes the values the event gives; that each handler compiles, as the player\n"
    "compiles it; that no object name is a word of the script language, a name the scripts\n"
    "find first (a function or constant of the language, a script item, a global or procedure\n"
    "of the handlers) or, on a page, the name of an object of the main page. It warns of an\n"
    "input value that is never sent, as the input is an event input or a connection feeds it,\n"
    "and of a timer period the timer never ticks at (it keeps whole milliseconds, from 0.001\n"
    "to 1000 s).\n"
    "Each mistake is reported on standard error as FILE:LINE: message, and then no\n"
    "document is written: an existing OUTPUT stays as it was unless the pack succeeds. OUTPUT is\n"
    "a new file or a packed document to replace; any other file is refused, as is a document\n"
    "no one may write (read-only).\n"
    "\n"
    "Exit status: 0 when the document was written, 1 when it cannot be written, 2 for a faulty\n"
    "source, a source that cannot be read, or wrong arguments (an OUTPUT that is a folder, the\n"
    "source itself or a file that is no packed document).\n";

} // namespace vn::teskpack
