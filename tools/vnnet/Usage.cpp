#include "tools/vnnet/Usage.h"

namespace vnnet {

const char* const usage =
    "usage: vnnet SCRIPT          run the network script (\"-\" reads standard input)\n"
    "       vnnet --palette       list every processor type: CATEGORY | TYPE | DESCRIPTION\n"
    "       vnnet --ports TYPE    list the ports of a type: input|output | NAME | TOKEN | FLOW\n"
    "       vnnet --help | -h     show this text\n"
    "\n"
    "A script is a UTF-8 text of one command a line; a line starting with '#' is a comment.\n"
    "  new NAME TYPE [at X Y W H]  a processor of a palette type; a widget shows on the page,\n"
    "                              at that place or in the next free cell\n"
    "  data NAME TEXT              its project data: attribute=value pairs joined by ';'\n"
    "  default NAME.PORT TEXT      an input's default token\n"
    "  connect A.OUT B.IN          connect an output to an input\n"
    "  watch NAME.PORT             print every token leaving an output: NAME.PORT TEXT\n"
    "  link                        link the views: stored connections, default tokens of\n"
    "                              unconnected inputs, tracking (an idle pass links them too)\n"
    "  inject NAME.PORT [TEXT]     deliver a token to an input (no text: the type's default)\n"
    "  idle [N]                    N idle passes of the engine (1 by default)\n"
    "  wait MS                     handle messages for MS milliseconds\n"
    "Words are separated by blanks; a word in double quotes is one word (\\\" and \\\\ inside).\n"
    "A TEXT is the rest of the line, or the text inside the quotes when it is one quoted word;\n"
    "a token is written in its type's text form, a sequence as [a | b | c].\n"
    "A value injected before link is handled at once; when the link then gives that input its\n"
    "default token, which replaces the value, a warning names both lines: inject after link.\n"
    "\n"
    "A script that placed a widget keeps its page in a window until the window is closed (or\n"
    "VN_EXIT_AFTER_MS is over); any other ends with its last line. Closing the window ends vnnet\n"
    "at once, during a wait too; Ctrl+C stops the script.\n"
    "Exit status: 0 when the script ran to its end or its window was closed, 1 for an engine\n"
    "error or Ctrl+C while it ran, 2 for an error in the script, a file that is no script or\n"
    "wrong arguments.\n"
    "Environment: VN_DISPLAY (sdl or headless), VN_EXIT_AFTER_MS (how long the page stays at\n"
    "most; headless, it stays only then), VN_SCREENSHOT (a PNG of the page written at the end),\n"
    "VN_FATAL_LOG (the log of failures, whose every line also goes to standard error).\n";

} // namespace vnnet
