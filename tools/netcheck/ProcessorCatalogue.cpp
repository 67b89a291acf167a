#include "tools/netcheck/ProcessorCatalogue.h"

#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Vandrel.h"

#include <algorithm>
#include <cctype>

namespace vn::tools {


namespace {

char folded(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Edits (insertions, deletions, replacements) between two names, case aside.
size_t editDistance(const std::string& a, const std::string& b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t replace = diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, replace});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

bool isProcessorType(const std::string& type)
{
    Ref<TypeSequence> types = getVandrel()->plugObjTypes();
    return !type.empty() && types && types->find(Str(type.c_str()));
}

std::vector<std::string> nearestNames(const std::string& name, const std::vector<std::string>& candidates)
{
    // Close: at most a third of the name's letters off (at least one, at most three), and fewer
    // than all of them (no one-letter name is close to every other).
    const size_t allowed = std::clamp<size_t>(name.size() / 3, 1, 3);
    std::vector<std::pair<size_t, std::string>> close;
    for (const std::string& candidate : candidates) {
        const size_t distance = editDistance(name, candidate);
        if (distance <= allowed && distance < std::min(name.size(), candidate.size()))
            close.emplace_back(distance, candidate);
    }
    std::stable_sort(close.begin(), close.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (size_t i = 0; i < close.size() && i < 3; ++i)
        names.push_back(close[i].second);
    return names;
}

std::vector<std::string> nearestProcessorTypes(const std::string& type)
{
    Ref<TypeSequence> types = getVandrel()->plugObjTypes();
    if (!types)
        return {};
    std::vector<std::string> names;
    for (TypeRef* entry : types->elts)
        names.emplace_back(entry->typeName().c_str());
    return nearestNames(type, names);
}

std::string unknownProcessorTypeMessage(const std::string& type)
{
    std::string message = "unknown processor type '" + type + "'";
    const std::vector<std::string> near = nearestProcessorTypes(type);
    if (!near.empty())
        message += "; did you mean " + alternatives(near) + "?";
    return message;
}

Ref<Processor> makeProcessorOfType(const std::string& type)
{
    if (!isProcessorType(type))
        return Ref<Processor>();
    return getVandrel()->createProcessor(Str(type.c_str()), {});
}

std::string portNames(Processor& processor, bool inputs)
{
    std::vector<std::string> names;
    if (inputs)
        for (InputPort* input : processor.inputs)
            names.push_back(input->getName().c_str());
    else
        for (OutputPort* output : processor.outputs)
            names.push_back(output->getName().c_str());
    const char* kind = inputs ? "inputs" : "outputs";
    if (names.empty())
        return std::string("no ") + kind;
    std::string text = std::string(kind) + ": ";
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + names[i];
    return text;
}

std::string alternatives(const std::vector<std::string>& names, const char* conjunction)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            text += i + 1 == names.size() ? std::string(" ") + conjunction + " " : std::string(", ");
        text += "'" + names[i] + "'";
    }
    return text;
}

} // namespace vn::tools
