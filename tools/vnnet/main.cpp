// vnnet: runs a dataflow network from a script so that any component can be tried from a
// shell (the script language is described in ScriptRunner.h).
//   vnnet SCRIPT     run the script ("-" reads standard input)
//   vnnet --palette  list every registered processor type: "CATEGORY | TYPE | DESCRIPTION"
//   vnnet --help     the usage (-h too); an unknown option prints it on standard error, status 2
// The page of the script's processors stays on screen after the script ends: in a window until
// it is closed, and in either display for VN_EXIT_AFTER_MS when that is set. VN_SCREENSHOT gets
// its picture when that time is over, before anything closes.
#include "tools/vnnet/ScriptRunner.h"

#include "core/Vandrel.h"
#include "platform/gui/Display.h"
#include "platform/gui/Screenshot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* usage =
    "usage: vnnet SCRIPT       run the network script (\"-\" reads standard input)\n"
    "       vnnet --palette    list every processor type: CATEGORY | TYPE | DESCRIPTION\n"
    "       vnnet --help | -h  show this text\n"
    "Exit status: 0 when the script ran to its end, 1 for an engine error while it ran, 2 for\n"
    "an error in the script, a script that cannot be read or wrong arguments.\n"
    "Environment: VN_DISPLAY (sdl or headless), VN_EXIT_AFTER_MS (how long the page stays),\n"
    "VN_SCREENSHOT (a PNG of the page written then).\n";

// How long the page stays after the script: VN_EXIT_AFTER_MS when set (0 when not).
uint32_t exitAfterMilliseconds()
{
    const char* after = std::getenv("VN_EXIT_AFTER_MS");
    const long milliseconds = after ? std::strtol(after, nullptr, 10) : 0;
    return milliseconds > 0 ? uint32_t(std::min(milliseconds, 0x7FFFFFFFL)) : 0;
}

// After a script that ran to its end, the page stays while a window shows it (until closed or
// VN_EXIT_AFTER_MS), or headless for VN_EXIT_AFTER_MS when that is set. The screenshot is taken
// then, while the page and its processors still exist. A headless run without either ends at
// once, handling no further message.
void showPage(vnnet::ScriptPage& page, bool ranToItsEnd)
{
    const uint32_t milliseconds = exitAfterMilliseconds();
    const bool stays = ranToItsEnd && (milliseconds > 0 || plat::display().name() != "headless");
    if (stays)
        page.run(milliseconds);
    const char* screenshot = std::getenv("VN_SCREENSHOT");
    if (screenshot && *screenshot) {
        if (page.isOpen())
            page.settle();
        plat::writeScreenshotIfAsked(page.handle());
    }
    plat::setScreenshotTaken(true);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view argument = argc == 2 ? argv[1] : "";
    if (argument == "--help" || argument == "-h") {
        std::cout << usage;
        return 0;
    }
    if (argument == "--palette") {
        vnnet::ScriptRunner::printPalette(std::cout);
        return 0;
    }
    // "-" alone is the standard input; any other word starting with '-' is an option.
    if (argc != 2 || (argument.size() > 1 && argument[0] == '-')) {
        if (argc > 1 && argv[1][0] == '-' && argv[1][1])
            std::cerr << "vnnet: unknown option " << argv[1] << "\n";
        std::cerr << usage;
        return 2;
    }
    int status;
    {
        vnnet::ScriptRunner runner(std::cout, std::cerr);
        if (std::strcmp(argv[1], "-") == 0) {
            status = runner.run(std::cin);
        } else {
            std::ifstream script(argv[1], std::ios::binary);
            if (!script) {
                std::cerr << "vnnet: cannot open '" << argv[1] << "'\n";
                return 2;
            }
            status = runner.run(script);
        }
        if (vnnet::ScriptPage* page = runner.page())
            showPage(*page, status == 0);
    }
    std::cout.flush();
    vn::Vandrel::destroy();
    return status;
}
