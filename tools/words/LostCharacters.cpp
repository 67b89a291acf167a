#include "tools/words/LostCharacters.h"

#include "platform/sys/CodePage.h"

namespace vn::tools {

std::optional<std::string> lostCharacterWarning(std::string_view utf8Line, std::string_view where)
{
    if (plat::ansiHolds(utf8Line))
        return std::nullopt;
    std::string warning = "warning: a character outside Windows-1252 became '?'";
    if (!where.empty())
        warning.append(" ").append(where);
    return warning;
}

} // namespace vn::tools
