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

std::string numberText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The range the data's processor keeps the atom in, " from LOW to HIGH", or nothing.
std::string rangeText(Obj& data, const std::string& attribute)
{
    auto* limited = dynamic_cast<ProjectData*>(&data);
    const std::optional<ProjectData::ValueRange> range = limited ? limited->rangeOf(attribute) : std::nullopt;
    return range ? " from " + numberText(range->low) + " to " + numberText(range->high) : std::string();
}

// Why the text is no value of the atom's kind: the engine reads any text as a number, and an
// unreadable one as 0. Texts and the other kinds (colours, ranges ...) are taken as written.
std::optional<std::string> kindProblem(Obj& data, AtomicAttribute& atom, const std::string& attribute,
                                       const std::string& value)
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
            return pair + *problem + " (" + attribute + " is an integer" + rangeText(data, attribute) + ")";
    if (kind == "REAL" || kind == "double")
        if (std::optional<std::string> problem = realTextProblem(trimBlanks(value)))
            return pair + *problem + " (" + attribute + " is a real number" + rangeText(data, attribute) + ")";
    return std::nullopt;
}

// The pairs of a data text that set an attribute, as written: attribute and value, trimmed.
std::vector<std::pair<std::string, std::string>> writtenPairs(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::stringstream list(text);
    for (std::string pair; std::getline(list, pair, ';');)
        if (const size_t equals = pair.find('='); equals != std::string::npos)
            pairs.emplace_back(trimBlanks(pair.substr(0, equals)), trimBlanks(pair.substr(equals + 1)));
    return pairs;
}

} // namespace

std::vector<std::string> valuesOutOfRange(Obj& data, const std::string& text)
{
    std::vector<std::string> found;
    auto* limited = dynamic_cast<ProjectData*>(&data);
    if (!limited)
        return found;
    for (const auto& [attribute, written] : writtenPairs(text)) {
        AtomicAttribute* atom = data.findAtomicAttribute(attribute.c_str());
        const std::optional<ProjectData::ValueRange> range = atom ? limited->rangeOf(atom->name()) : std::nullopt;
        if (!range)
            continue;
        // The value as the processor holds it (a float for a float atom), named as written.
        const double value = std::strtod(atom->toText().c_str(), nullptr);
        if (value >= range->low && value <= range->high)
            continue;
        const double taken = value < range->low ? range->low : range->high;
        found.push_back(attribute + " " + written + " is beyond " + numberText(range->low) + " to "
                        + numberText(range->high) + ", which the processor keeps: it takes " + numberText(taken));
    }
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
        if (std::optional<std::string> problem = kindProblem(data, *atom, attribute, value))
            return problem;
        atom->setFromText(Str(value.c_str()));
    }
    return std::nullopt;
}

} // namespace vn::tools
