#include "platform/gui/DisplaySetting.h"

#include "platform/gui/ExitDeadline.h"

#include <cstdlib>

namespace plat {

DisplaySetting displaySetting()
{
    DisplaySetting setting;
    const char* value = std::getenv("VN_DISPLAY");
    if (!value || !*value)
        return setting;
    std::string lower = value;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    if (lower == "sdl" || lower == "headless")
        setting.backend = lower;
    else
        setting.refusal = "VN_DISPLAY=\"" + std::string(value) + "\" is neither sdl nor headless (in any letter case)";
    return setting;
}

std::string refusedStartSetting()
{
    if (DisplaySetting display = displaySetting(); !display.refusal.empty())
        return display.refusal;
    return exitAfterSetting().refusal;
}

} // namespace plat
