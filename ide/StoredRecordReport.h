// What a view says when the stored records of its control ask for something it cannot make: a
// processor type that is not registered, an input value that cannot be used, a connection that
// cannot be made. Each problem is one fatal-log line that names the control as its host names
// it, the port and why; the view goes on without what it could not make.
#pragma once

#include "core/PortMatch.h"
#include "core/Str.h"

#include <string>

namespace vn {

class InputPort;
class Obj;
class OutputPort;
class Processor;

// The names the host gives a control (Windows-1252; empty when it gives none): the page it lies
// on and its own name.
struct ControlPlace {
    Str page;
    Str control;
};

// "page 'Main', control 'Sum'"; without a page "control 'Sum'"; without a name the view's
// identifier stands for it: "control {0f4c...}".
std::string describeControl(const ControlPlace& place, const char* viewId);
// The control alone, as a connection's end names it: "Sum", or the view's identifier.
std::string controlLabel(const ControlPlace& place, const char* viewId);

// "type 'Adder' has no input 'zz' (its inputs: a, b)"; "... (it has no outputs)".
std::string missingPortText(const Processor& processor, const Str& name, bool input);
// Why the output cannot feed the input: "output res carries Text, input a takes Integer" or
// "output tick is event flow, input a data flow"; empty when nothing keeps them apart.
std::string portMismatchText(const OutputPort& output, const InputPort& input, PortMismatch mismatch);
// Why a stored value cannot be the input's value: "it holds no value that can be read" or "it
// holds a Text value, the input takes Real"; empty when it can.
std::string storedValueProblem(const InputPort& input, const Obj* value);

// Writes "<control>: <what>" to the fatal-message log.
void reportStoredRecordProblem(const ControlPlace& place, const char* viewId, const std::string& what);

} // namespace vn
