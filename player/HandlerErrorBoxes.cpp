#include "player/HandlerErrorBoxes.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/FatalLog.h"

namespace vn {

void HandlerErrorBoxes::show(const std::u16string& handler, const std::function<void()>& showBox)
{
    if (auto open = m_untold.find(handler); open != m_untold.end()) {
        ++open->second;
        return;
    }
    m_untold.emplace(handler, 0);
    // The entry goes however the box ends, so that the handler's next failure shows again.
    struct Closing {
        HandlerErrorBoxes& boxes;
        const std::u16string& handler;
        ~Closing()
        {
            auto open = boxes.m_untold.find(handler);
            const int untold = open->second;
            boxes.m_untold.erase(open);
            if (untold > 0)
                plat::fatalLog(untoldFailuresLine(handler, untold).c_str());
        }
    } closing{*this, handler};
    showBox();
}

std::string HandlerErrorBoxes::untoldFailuresLine(const std::u16string& handler, int count)
{
    const std::string name = handler.empty() ? std::string("the script") : "handler " + plat::ansiFromUtf16(handler);
    return "Script error box of " + name + ": " + std::to_string(count) + (count == 1 ? " more failure" : " more failures")
        + " while it was open, not shown";
}

} // namespace vn
