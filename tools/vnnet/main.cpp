// vnnet: runs a dataflow network from a script so that any component can be tried from a
// shell (the script language is described in ScriptRunner.h).
//   vnnet SCRIPT     run the script ("-" reads standard input)
//   vnnet --palette  list every registered processor type: "CATEGORY | TYPE | DESCRIPTION"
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

namespace {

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
    if (argc == 2 && std::strcmp(argv[1], "--palette") == 0) {
        vnnet::ScriptRunner::printPalette(std::cout);
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: vnnet SCRIPT | vnnet --palette\n";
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
