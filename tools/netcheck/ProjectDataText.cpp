#include "tools/netcheck/ProjectDataText.h"

#include "core/Attribute.h"
#include "core/ProjectData.h"
#include "core/ValueText.h"
#include "core/Type.h"
#include "tools/netcheck/ValueTexts.h"
#include "tools/words/QuotedWords.h"

#include <cstdio>
#include <cstdlib>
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

// Why the text is no value of the atom's kind: the engine reads any text as a number, and an
// unreadable one as 0. Texts and the other kinds (colours, ranges ...) are taken as written.
std::optional<std::string> kindProblem(AtomicAttribute& atom, const std::string& attribute, const std::string& value)
{
    const std::string kind = atom.typeName().c_str();
    const std::string pair = "project data " + attribute + "=" + value + ": ";
    if (kind == "bool") {
        if (value == "0" || value == "1")
            return std::nullopt;
        return pair + attribute + " is a flag, written 1 (set) or 0 (not set); the engine would read \"" + value
            + "\" as " + (textToLong(Str(value.c_str())) != 0 ? "1" : "0");
    }
    if (kind == "Long")
        if (std::optional<std::string> problem = integerTextProblem(trimBlanks(value)))
            return pair + *problem + " (" + attribute + " is an integer)";
    if (kind == "REAL" || kind == "double")
        if (std::optional<std::string> problem = realTextProblem(trimBlanks(value)))
            return pair + *problem + " (" + attribute + " is a real number)";
    return std::nullopt;
}

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::vector<std::string> valuesOutOfRange(Obj& data)
{
    std::vector<std::string> found;
    auto* limited = dynamic_cast<ProjectData*>(&data);
    if (!limited)
        return found;
    forEachAttribute<AtomicAttribute>(data.atomicAttributes(), [&](AtomicAttribute* atom) {
        const std::optional<ProjectData::ValueRange> range = limited->rangeOf(atom->name());
        if (!range)
            return;
        const double value = std::strtod(atom->toText().c_str(), nullptr);
        if (value >= range->low && value <= range->high)
            return;
        const double taken = value < range->low ? range->low : range->high;
        found.push_back(std::string(atom->name()) + " " + atom->toText().c_str() + " is beyond " + numberText(range->low)
                        + " to " + numberText(range->high) + ", which the processor keeps: it takes "
                        + numberText(taken));
    });
    return found;
}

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
        if (std::optional<std::string> problem = kindProblem(*atom, attribute, value))
            return problem;
        atom->setFromText(Str(value.c_str()));
    }
    return std::nullopt;
}

} // namespace vn::tools
