#include "tools/netcheck/ProjectDataText.h"

#include "core/Attribute.h"
#include "core/Type.h"
#include "tools/words/QuotedWords.h"

#include <sstream>

namespace vn::tools {

namespace {

std::string atomNames(Obj& data)
{
    std::string names;
    forEachAttribute<Attribute>(data.atomicAttributes(), [&](Attribute* attribute) {
        names += (names.empty() ? "" : ", ") + std::string(attribute->name());
    });
    return names.empty() ? std::string("none") : names;
}

} // namespace

std::optional<std::string> applyProjectData(Obj& data, const std::string& text)
{
    std::stringstream pairs(text);
    for (std::string pair; std::getline(pairs, pair, ';');) {
        pair = trimBlanks(pair);
        if (pair.empty())
            continue;
        const size_t equals = pair.find('=');
        if (equals == std::string::npos)
            return "project data wants attribute=value: '" + pair + "'";
        const std::string attribute = trimBlanks(pair.substr(0, equals));
        AtomicAttribute* atom = data.findAtomicAttribute(attribute.c_str());
        if (!atom)
            return "unknown project data attribute '" + attribute + "' (" + data.getType()->name() + " has: "
                + atomNames(data) + ")";
        atom->setFromText(Str(trimBlanks(pair.substr(equals + 1)).c_str()));
    }
    return std::nullopt;
}

} // namespace vn::tools
