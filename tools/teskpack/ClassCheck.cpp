#include "tools/teskpack/ClassCheck.h"

#include "control/PlugCompoIds.h"
#include "player/PlayerControlIds.h"

#include <algorithm>
#include <cctype>

namespace vn::teskpack {

namespace {

struct ServedControl {
    plat::Guid classId;
    const char* progId;
};

const ServedControl kServedControls[] = {
    {plugcompo::classId, plugcompo::progId},
    {playerControlClassId, playerControlProgId},
};

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> unknownClassWarning(const std::string& name, const std::string& classString)
{
    std::string served;
    for (const ServedControl& control : kServedControls) {
        const std::string progId = control.progId;
        const std::string classId = control.classId.text();
        if (sameIgnoringCase(classString, progId) || sameIgnoringCase(classString, classId))
            return std::nullopt;
        served += (served.empty() ? "" : ", ") + progId + " " + classId;
    }
    return "warning: no control of the class " + classString + " is served by this build (it serves " + served
        + "): where no server of that class is registered, the player leaves " + name
        + " out and says \"missing controls\"; check the class string (a ProgID, or a class id in braces)";
}

} // namespace vn::teskpack
