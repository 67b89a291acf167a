// The checks of a source's PlugCompo networks against the registered processor types, as vnnet
// checks its scripts (tools/netcheck): the type exists, the ports an input value or a
// connection names exist, a value's kind fits its input's token type, a connection joins ports
// of one token type and flow kind. Texts are UTF-8; each problem is a message for the line.
#pragma once

#include "core/Processor.h"
#include "tools/teskpack/PlugCompoState.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vn::teskpack {

class NetworkCheck {
public:
    NetworkCheck() = default;
    ~NetworkCheck();
    NetworkCheck(const NetworkCheck&) = delete;
    NetworkCheck& operator=(const NetworkCheck&) = delete;

    // Whether the type is registered; its processor is made once, to read its ports.
    bool isKnown(const std::string& type);
    // "unknown processor type 'X'", naming the registered types close to it.
    static std::string unknownTypeMessage(const std::string& type);

    // The input a value is written for, of the object `object` whose processor has the known
    // type `type`: the port exists and the value's kind gives its token type. An integer for a
    // real input is stored as that real (the value's token class becomes RealVarTk).
    std::optional<std::string> inputProblem(const std::string& object, const std::string& type, StoredInput& input);

    // Whether the input of a processor of the known type is a data input (one the link gives a
    // value when no connection feeds it; an event input gets none).
    bool isDataInput(const std::string& type, const std::string& input);

    // The names of the inputs (data or event ones) and of the outputs of a processor of the
    // known type, in port order.
    std::vector<std::string> inputNames(const std::string& type, bool dataInputs);
    std::vector<std::string> outputNames(const std::string& type);

    // A connection from an output of one object to an input of another, both of known types.
    std::optional<std::string> connectionProblem(const std::string& fromObject, const std::string& fromType,
                                                 const std::string& output, const std::string& toObject,
                                                 const std::string& toType, const std::string& input);

    // The project data of a processor of the known type set by the text ("attribute=value" pairs
    // joined by ';', tools/netcheck/ProjectDataText.h), as a text object file into `objectFile`;
    // `warnings` gets a "warning: ..." text for each value the processor takes as another (one
    // beyond the range it keeps).
    std::optional<std::string> projectData(const std::string& object, const std::string& type,
                                           const std::string& text, std::string& objectFile,
                                           std::vector<std::string>& warnings);

private:
    Processor* processorOf(const std::string& type);

    std::map<std::string, Ref<Processor>> m_processors; // by type; empty for an unknown type
};

} // namespace vn::teskpack
