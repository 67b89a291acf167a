#include "ide/StoredRecordReport.h"

#include "core/FatalLog.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Processor.h"
#include "core/Token.h"
#include "core/Vandrel.h"

namespace vn {

namespace {

std::string quoted(const Str& text) { return "'" + std::string(text.c_str()) + "'"; }

// The palette's name of a token type ("Integer"), else its class name.
std::string tokenTypeName(const TypeRef* type)
{
    if (!type)
        return "no token type";
    return std::string(type->description().length() ? type->description().c_str() : type->typeName().c_str());
}

// The registered token type of a value: the first whose class the value is of.
const TypeRef* tokenTypeOf(const Obj* value)
{
    Ref<TypeSequence> types = getVandrel()->getTokenTypes();
    if (types)
        for (TypeRef* each : types->elts)
            if (each->type() && each->type()->includes(value))
                return each;
    return nullptr;
}

std::string flowName(const Port& port) { return port.isDataFlow() ? "data flow" : "event flow"; }

} // namespace

std::string describeControl(const ControlPlace& place, const char* viewId)
{
    std::string text;
    if (place.page.length())
        text = "page " + quoted(place.page) + ", ";
    text += "control ";
    text += place.control.length() ? quoted(place.control) : std::string(viewId);
    return text;
}

std::string controlLabel(const ControlPlace& place, const char* viewId)
{
    return place.control.length() ? std::string(place.control.c_str()) : std::string(viewId);
}

std::string missingPortText(const Processor& processor, const Str& name, bool input)
{
    const char* direction = input ? "input" : "output";
    std::string names;
    auto add = [&names](const Port* port) {
        if (!names.empty())
            names += ", ";
        names += port->getName().c_str();
    };
    if (input)
        for (const InputPort* port : processor.inputs)
            add(port);
    else
        for (const OutputPort* port : processor.outputs)
            add(port);
    std::string text = "type " + quoted(Str(processor.getType()->name())) + " has no " + direction + " " + quoted(name);
    return text + (names.empty() ? std::string(" (it has no ") + direction + "s)"
                                 : std::string(" (its ") + direction + "s: " + names + ")");
}

std::string portMismatchText(const OutputPort& output, const InputPort& input, PortMismatch mismatch)
{
    const std::string outputName = output.getName().c_str();
    const std::string inputName = input.getName().c_str();
    switch (mismatch) {
    case PortMismatch::tokenType:
    case PortMismatch::tokenTypeAndFlow:
        return "output " + outputName + " carries " + tokenTypeName(output.tokenType.get()) + ", input " + inputName +
               " takes " + tokenTypeName(input.tokenType.get());
    case PortMismatch::flowKind:
        return "output " + outputName + " is " + flowName(output) + ", input " + inputName + " " + flowName(input);
    case PortMismatch::none:
        break;
    }
    return std::string();
}

std::string storedValueProblem(const InputPort& input, const Obj* value)
{
    if (!dynamic_cast<const Token*>(value))
        return "it holds no value that can be read";
    const TypeRef* type = input.tokenType.get();
    if (type && type->type() && type->type()->includes(value))
        return std::string();
    const TypeRef* held = tokenTypeOf(value);
    return "it holds " + (held ? "a " + tokenTypeName(held) + " value" : std::string("a ") + value->getType()->name()) +
           ", the input takes " + tokenTypeName(type);
}

void reportStoredRecordProblem(const ControlPlace& place, const char* viewId, const std::string& what)
{
    fatalLog((describeControl(place, viewId) + ": " + what).c_str());
}

} // namespace vn
