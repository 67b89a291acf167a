#include "tools/teskpack/NetworkCheck.h"

#include "core/Attribute.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "platform/sys/CodePage.h"
#include "tools/netcheck/ConnectionCheck.h"
#include "core/ObjectFile.h"
#include "tokens/SequenceTokens.h"
#include "tokens/TokenText.h"
#include "tools/netcheck/ProcessorCatalogue.h"
#include "tools/netcheck/ProjectDataText.h"
#include "tools/netcheck/ValueTexts.h"

#include <sstream>

namespace vn::teskpack {

namespace {

Str engineText(const std::string& utf8) { return Str(plat::ansiFromUtf8(utf8).c_str()); }
std::string userText(const std::string& ansi) { return plat::utf8FromAnsi(ansi); }

// The value kinds of a source by the token class they store, as written and as wanted.
struct ValueKind {
    const char* tokenClass;
    const char* word;
    const char* wanted;
};
constexpr ValueKind kValueKinds[] = {
    {"IntVarTk", "an integer", "an integer"},
    {"BoolVarTk", "a boolean", "a boolean (true or false)"},
    {"RealVarTk", "a real", "a real (or an integer)"},
    {"TextVarTk", "a text", "a text"},
    {"StatelessToken", "a signal", "a signal (input PORT signal -)"},
    {"NullTextSeqTk", "a sequence", "a sequence (input PORT sequence \"[a | b]\")"},
    {"NullBoolSeqTk", "a sequence", "a sequence (input PORT sequence \"[True | False]\")"},
    {kSequenceKind, "a sequence", "a sequence"},
};

bool isSequenceToken(Token* token) { return dynamic_cast<TextSeqToken*>(token) || dynamic_cast<BooleanSeqToken*>(token); }

const ValueKind* kindOf(const std::string& tokenClass)
{
    for (const ValueKind& kind : kValueKinds)
        if (tokenClass == kind.tokenClass)
            return &kind;
    return nullptr;
}

std::string missingPort(Processor& processor, const std::string& object, const std::string& type,
                        const std::string& port, bool input)
{
    return object + " (" + type + ") has no " + (input ? "input" : "output") + " '" + port + "' ("
        + userText(tools::portNames(processor, input)) + ")";
}

} // namespace

NetworkCheck::~NetworkCheck()
{
    for (auto& [type, processor] : m_processors)
        if (processor)
            processor->disconnectAll();
}

Processor* NetworkCheck::processorOf(const std::string& type)
{
    auto found = m_processors.find(type);
    if (found == m_processors.end())
        found = m_processors.emplace(type, tools::makeProcessorOfType(plat::ansiFromUtf8(type))).first;
    return found->second.get();
}

bool NetworkCheck::isKnown(const std::string& type) { return processorOf(type) != nullptr; }

std::string NetworkCheck::unknownTypeMessage(const std::string& type)
{
    return userText(tools::unknownProcessorTypeMessage(plat::ansiFromUtf8(type))) + " (vnnet --palette lists them)";
}

std::optional<std::string> NetworkCheck::inputProblem(const std::string& object, const std::string& type,
                                                      StoredInput& input)
{
    Processor* processor = processorOf(type);
    if (!processor)
        return std::nullopt;
    Ref<InputPort> port = processor->findInput(engineText(input.port));
    if (!port)
        return missingPort(*processor, object, type, input.port, true);
    const TypeRef* tokenType = port->tokenType.get();
    Type* defaultClass = tokenType ? tokenType->propertyType() : nullptr;
    const std::string wanted = defaultClass ? defaultClass->name() : "";
    if (input.tokenClass == wanted)
        return std::nullopt;
    if (input.tokenClass == "IntVarTk" && wanted == "RealVarTk") {
        input.tokenClass = wanted;
        return std::nullopt;
    }
    if (input.tokenClass == kSequenceKind && defaultClass) {
        Ref<Obj> made(defaultClass->create());
        if (isSequenceToken(dynamic_cast<Token*>(made.get()))) {
            Ref<Token> token = tokenFromText(tokenType, engineText(input.value));
            if (!token)
                return "invalid sequence \"" + input.value + "\" for " + object + "." + input.port
                    + " (a sequence is written [a | b c | d], [] when empty)";
            std::ostringstream out;
            saveObj(Ref<Obj>(token.get()), out);
            input.objectFile = userText(out.str());
            return std::nullopt;
        }
    }
    const std::string takes = object + "." + input.port + " takes "
        + userText(tokenType ? tokenType->typeName().c_str() : "no token type");
    const ValueKind* given = kindOf(input.tokenClass);
    if (const ValueKind* kind = kindOf(wanted))
        return takes + ": write " + kind->wanted + ", not " + (given ? given->word : input.tokenClass.c_str());
    return takes + ", which no value of a source gives (integer, boolean, real, text, sequence or signal)";
}

bool NetworkCheck::isDataInput(const std::string& type, const std::string& input)
{
    Processor* processor = processorOf(type);
    Ref<InputPort> port = processor ? processor->findInput(engineText(input)) : Ref<InputPort>();
    return port && port->isDataInput();
}

std::vector<std::string> NetworkCheck::inputNames(const std::string& type, bool dataInputs)
{
    std::vector<std::string> names;
    if (Processor* processor = processorOf(type))
        for (InputPort* port : processor->inputs)
            if (port->isDataInput() == dataInputs)
                names.push_back(userText(port->getName().c_str()));
    return names;
}

std::vector<std::string> NetworkCheck::outputNames(const std::string& type)
{
    std::vector<std::string> names;
    if (Processor* processor = processorOf(type))
        for (OutputPort* port : processor->outputs)
            names.push_back(userText(port->getName().c_str()));
    return names;
}

std::optional<std::string> NetworkCheck::connectionProblem(const std::string& fromObject, const std::string& fromType,
                                                           const std::string& output, const std::string& toObject,
                                                           const std::string& toType, const std::string& input)
{
    Processor* from = processorOf(fromType);
    Processor* to = processorOf(toType);
    if (!from || !to)
        return std::nullopt;
    Ref<OutputPort> outputPort = from->findOutput(engineText(output));
    if (!outputPort)
        return missingPort(*from, fromObject, fromType, output, false);
    Ref<InputPort> inputPort = to->findInput(engineText(input));
    if (!inputPort)
        return missingPort(*to, toObject, toType, input, true);
    const std::string fromPath = fromObject + "." + output;
    const std::string toPath = toObject + "." + input;
    if (std::optional<std::string> problem = tools::connectionProblem(
            *outputPort, *inputPort, plat::ansiFromUtf8(fromPath), plat::ansiFromUtf8(toPath)))
        return "cannot connect " + fromPath + " to " + toPath + ": " + userText(*problem);
    return std::nullopt;
}

std::optional<std::string> NetworkCheck::projectData(const std::string& object, const std::string& type,
                                                     const std::string& text, std::string& objectFile,
                                                     std::vector<std::string>& warnings)
{
    // A processor of its own: the data object may be the processor's own state.
    Ref<Processor> processor = tools::makeProcessorOfType(plat::ansiFromUtf8(type));
    if (!processor)
        return std::nullopt;
    Ref<Obj> data = processor->getProjectData();
    if (!data)
        return object + " (" + type + ") keeps no project data";
    const std::string given = plat::ansiFromUtf8(text);
    if (std::optional<std::string> problem = tools::applyProjectData(*data, given))
        return userText(*problem);
    // A constant's value is read as an input value of its type is.
    if (AtomicAttribute* value = data->findAtomicAttribute("str"))
        if (std::optional<std::string> problem = tools::constantTextProblem(type, userText(value->toText().c_str())))
            return *problem + " for " + object + " (" + type + ")";
    for (const std::string& note : tools::valuesOutOfRange(*data, given))
        warnings.push_back("warning: " + object + " (" + type + "): " + userText(note));
    std::ostringstream out;
    saveObj(data, out);
    objectFile = userText(out.str());
    return std::nullopt;
}

} // namespace vn::teskpack
