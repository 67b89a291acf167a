#include "tools/netcheck/ProjectDataText.h"

#include "core/Attribute.h"
#include "core/Type.h"
#include "tools/words/QuotedWords.h"

#include <map>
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
    std::map<std::string, std::string> given; // the pairs set, by attribute
    for (std::string pair; std::getline(pairs, pair, ';');) {
        if (trimBlanks(pair).empty())
            continue;
        const size_t equals = pair.find('=');
        if (equals == std::string::npos)
            return "project data wants attribute=value: '" + trimBlanks(pair) + "'";
        const std::string attribute = trimBlanks(pair.substr(0, equals));
        AtomicAttribute* atom = data.findAtomicAttribute(attribute.c_str());
        if (!atom)
            return "unknown project data attribute '" + attribute + "' (" + data.getType()->name() + " has: "
                + atomNames(data) + ")";
        // The value as written, blanks and all: a text constant keeps them.
        const std::string value = pair.substr(equals + 1);
        auto [first, isFirst] = given.emplace(attribute, trimBlanks(pair));
        if (!isFirst)
            return "project data attribute '" + attribute + "' is given twice: '" + first->second + "', then '"
                + trimBlanks(pair) + "'";
        atom->setFromText(Str(value.c_str()));
    }
    return std::nullopt;
}

} // namespace vn::tools
