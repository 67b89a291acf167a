#include "tools/netcheck/ConnectionCheck.h"

#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/PortMatch.h"
#include "core/Vandrel.h"
#include "tools/netcheck/ProcessorCatalogue.h"

#include <map>

namespace vn::tools {


namespace {

std::string typeName(const Port& port)
{
    const TypeRef* type = port.tokenType.get();
    return type ? type->typeName().c_str() : "no token type";
}

const char* flowName(const Port& port) { return port.isDataFlow() ? "data" : "event"; }

std::string listed(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i ? ", " : "") + names[i];
    return text;
}

// A port's shape as couplers are recognised: its flow kind and token type.
struct Shape {
    bool data;
    const TypeRef* type;
};

std::vector<Shape> shapes(Processor& processor, bool inputs)
{
    std::vector<Shape> result;
    if (inputs)
        for (InputPort* port : processor.inputs)
            result.push_back({port->isDataFlow(), port->tokenType.get()});
    else
        for (OutputPort* port : processor.outputs)
            result.push_back({port->isDataFlow(), port->tokenType.get()});
    return result;
}

// The couplers of the palette, found once by their ports among the rows the palette describes
// as couplers or event makers.
struct CouplerTable {
    std::map<std::pair<const TypeRef*, CouplerKind>, std::vector<std::string>> names;

    CouplerTable()
    {
        Ref<TypeSequence> types = getVandrel()->plugObjTypes();
        const TypeRef* signal = getVandrel()->getTokenTypes()->find(Str("StatelessToken")).get();
        if (!types)
            return;
        for (TypeRef* entry : types->elts) {
            const std::string description = entry->description().c_str();
            if (description.find("Coupler") == std::string::npos && description.find("Event Maker") == std::string::npos)
                continue;
            const std::string name = entry->typeName().c_str();
            Ref<Processor> processor = makeProcessorOfType(name);
            if (!processor)
                continue;
            const std::vector<Shape> in = shapes(*processor, true);
            const std::vector<Shape> out = shapes(*processor, false);
            if (in.size() == 1 && out.size() == 1 && in[0].type == out[0].type && in[0].data != out[0].data)
                names[{out[0].type, out[0].data ? CouplerKind::holder : CouplerKind::watcher}].push_back(name);
            else if (in.size() == 2 && out.size() == 1 && in[0].data && in[0].type == out[0].type && !out[0].data
                     && !in[1].data && in[1].type == signal)
                names[{out[0].type, CouplerKind::eventMaker}].push_back(name);
        }
    }
};

} // namespace

std::vector<std::string> couplersOf(const TypeRef* tokenType, CouplerKind kind)
{
    static const CouplerTable s_table;
    auto found = s_table.names.find({tokenType, kind});
    return found == s_table.names.end() ? std::vector<std::string>() : found->second;
}

std::optional<std::string> connectionProblem(const Port& output, const Port& input, const std::string& from,
                                             const std::string& to)
{
    switch (portMismatch(output, input)) {
    case PortMismatch::none:
        return std::nullopt;
    case PortMismatch::tokenType:
        return from + " gives " + typeName(output) + " and " + to + " takes " + typeName(input)
            + ": the token types differ";
    case PortMismatch::tokenTypeAndFlow:
        return from + " gives " + typeName(output) + " (" + flowName(output) + ") and " + to + " takes "
            + typeName(input) + " (" + flowName(input) + "): the token types and the flow kinds differ";
    case PortMismatch::flowKind:
        break;
    }
    const TypeRef* type = output.tokenType.get();
    std::string message = from + " is " + (output.isDataFlow() ? "a data output" : "an event output") + " and " + to
        + " " + (input.isDataFlow() ? "a data input" : "an event input") + " (both " + typeName(output) + "); ";
    if (!output.isDataFlow()) {
        const std::vector<std::string> holders = couplersOf(type, CouplerKind::holder);
        if (holders.empty())
            return message + "an event reaches a data input through a holder, and the palette has none of "
                + typeName(output);
        return message + "put a holder (" + listed(holders) + ") between them";
    }
    const std::vector<std::string> watchers = couplersOf(type, CouplerKind::watcher);
    const std::vector<std::string> makers = couplersOf(type, CouplerKind::eventMaker);
    if (watchers.empty() && makers.empty())
        return message + "data reaches an event input through a watcher or an event maker, and the palette has none of "
            + typeName(output);
    message += "put ";
    if (!watchers.empty())
        message += "a watcher (" + listed(watchers) + ": an event at each new value)";
    if (!watchers.empty() && !makers.empty())
        message += " or ";
    if (!makers.empty())
        message += "an event maker (" + listed(makers) + ": an event at each signal on its send input)";
    return message + " between them";
}

} // namespace vn::tools
