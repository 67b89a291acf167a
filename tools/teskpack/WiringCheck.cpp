#include "tools/teskpack/WiringCheck.h"

#include "core/Vandrel.h"
#include "tools/teskpack/HandlerCheck.h"
#include "tools/words/ScriptLineText.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace vn::teskpack {

namespace {

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// What the palette says of a type ("Code => Text (method \"InjectText\")"): a script source names
// the method a script calls, a script sink the event it fires.
std::string paletteDescription(const std::string& type)
{
    Ref<TypeSequence> types = getVandrel()->plugObjTypes();
    Ref<TypeRef> entry = types ? types->find(Str(type.c_str())) : Ref<TypeRef>();
    return entry ? std::string(entry->description().c_str()) : std::string();
}

// The word quoted after `lead` in the description ("InjectText" after "(method \""); empty when none.
std::string quotedAfter(const std::string& description, const std::string& lead)
{
    const size_t at = description.find(lead);
    if (at == std::string::npos)
        return {};
    const size_t start = at + lead.size();
    const size_t end = description.find('"', start);
    return end == std::string::npos ? std::string() : description.substr(start, end - start);
}

std::string joined(const std::vector<std::string>& names, const std::string& object)
{
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(object + "." + name);
    return eitherOf(paths);
}

} // namespace

void ScriptMentions::addHandler(const std::string& owner, const std::string& body)
{
    const std::string lowerOwner = lowerCase(owner);
    size_t start = 0;
    for (;;) {
        const size_t end = body.find('\n', start);
        const std::string_view line = std::string_view(body).substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const tools::ScriptPiece& piece : tools::scriptPieces(tools::scriptCode(line))) {
            if (piece.literal)
                continue;
            const std::string& code = piece.text;
            for (size_t i = 0; i < code.size();) {
                if (!std::isalpha(static_cast<unsigned char>(code[i]))) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < code.size() && (std::isalnum(static_cast<unsigned char>(code[j])) || code[j] == '_'))
                    ++j;
                // A member after a point is no object of the page (Shown.Text names Shown).
                if (i == 0 || code[i - 1] != '.')
                    m_uses.emplace(lowerCase(code.substr(i, j - i)), lowerOwner);
                i = j;
            }
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

bool ScriptMentions::named(const std::string& object) const
{
    const std::string name = lowerCase(object);
    for (auto use = m_uses.lower_bound({name, std::string()}); use != m_uses.end() && use->first == name; ++use)
        if (use->second != name)
            return true;
    return false;
}

std::vector<WiringFinding> secondSupplierMistakes(const std::vector<WiredObject>& objects, const std::vector<Wire>& wires,
                                                  NetworkCheck& network)
{
    std::vector<WiringFinding> findings;
    std::map<std::pair<size_t, std::string>, const Wire*> fed; // data inputs, by the first connection into each
    for (const Wire& wire : wires) {
        const WiredObject& target = objects[wire.to];
        if (!network.isDataInput(target.type, wire.input))
            continue;
        auto [first, isFirst] = fed.emplace(std::make_pair(wire.to, wire.input), &wire);
        if (isFirst)
            continue;
        const Wire& earlier = *first->second;
        const std::string input = target.name + "." + wire.input;
        const std::string from = objects[wire.from].name + "." + wire.output;
        const std::string earlierFrom = objects[earlier.from].name + "." + earlier.output;
        findings.push_back({wire.line,
                            "connect: " + input + " is fed already by the connection at line " + std::to_string(earlier.line)
                                + " from " + earlierFrom + ": a data input keeps one supplier, so one of the two would "
                                  "never hold; connect " + from + " to the input meant (another object's?), or feed "
                                + input + " from one output",
                            true});
    }
    return findings;
}

std::vector<WiringFinding> deadWiringWarnings(const std::vector<WiredObject>& objects, const std::vector<Wire>& wires,
                                              NetworkCheck& network, const ScriptMentions& scripts)
{
    std::vector<WiringFinding> findings;
    for (size_t index = 0; index < objects.size(); ++index) {
        const WiredObject& object = objects[index];
        if (object.type.empty())
            continue;
        auto fedAt = [&](const std::string& input) {
            return std::any_of(wires.begin(), wires.end(),
                               [&](const Wire& wire) { return wire.to == index && (input.empty() || wire.input == input); });
        };
        const bool feedsSomething =
            std::any_of(wires.begin(), wires.end(), [&](const Wire& wire) { return wire.from == index; });
        const std::string what = object.name + " (" + object.type + ")";
        const std::vector<std::string> eventInputs = network.inputNames(object.type, false);
        const std::string description = paletteDescription(object.type);
        // A timer ticks once started: a signal into its Start.
        if (std::find(eventInputs.begin(), eventInputs.end(), "Start") != eventInputs.end()) {
            if (!fedAt("Start") && !scripts.named(object.name))
                findings.push_back({object.line,
                                    "warning: " + what + " never ticks: nothing starts it (no connection into " + object.name
                                        + ".Start, and no script names " + object.name + "); connect a signal to "
                                        + object.name + ".Start, such as a Starter's init to start it with the page"});
            continue;
        }
        const std::string event = quotedAfter(description, "(event \"");
        if (!event.empty()) {
            if (!fedAt("") && !scripts.named(object.name))
                findings.push_back({object.line,
                                    "warning: " + what + " never fires " + event + ": nothing feeds it (no connection into "
                                        + joined(eventInputs, object.name) + ", and no script names " + object.name
                                        + "); connect the output whose values its handler should take to "
                                        + joined(eventInputs, object.name)});
            continue;
        }
        const std::string method = quotedAfter(description, "(method \"");
        if (!method.empty() && !feedsSomething)
            findings.push_back({object.line,
                                "warning: " + what + " feeds nothing: what a script sends it (" + object.name + "." + method
                                    + ") goes nowhere; connect " + joined(network.outputNames(object.type), object.name)
                                    + " to the input it should reach"});
    }
    return findings;
}

} // namespace vn::teskpack
