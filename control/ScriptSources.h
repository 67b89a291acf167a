// Script sources: the processors through which host scripts put values into a network. The
// control's Inject methods reach them through their view; each call builds one new token and
// emits it on the one event output, running the network downstream inside the call.
#pragma once

#include "control/ScriptInterfaces.h"
#include "core/StdProcessor.h"

namespace vn {

class SignalScriptSrc : public StdProcessor, public ISignalSource {
    VN_OBJ(SignalScriptSrc)
    VN_EV_OUTPUT(sig);

    SignalScriptSrc();
    void fire() override;
};

// The base of the value sources: the output link val.
class DataScriptSource : public StdProcessor {
public:
    VN_EV_OUTPUT(val);

protected:
    DataScriptSource() = default;
};

class BooleanScriptSrc : public DataScriptSource, public IBooleanSource {
    VN_OBJ(BooleanScriptSrc)
    BooleanScriptSrc();
    void send(bool value) override;
};

class IntegerScriptSrc : public DataScriptSource, public IIntegerSource {
    VN_OBJ(IntegerScriptSrc)
    IntegerScriptSrc();
    void send(int32_t value) override;
};

// Keeps its port in a val link of its own; the inherited one stays empty.
class RealScriptSrc : public DataScriptSource, public IRealSource {
    VN_OBJ(RealScriptSrc)
    VN_EV_OUTPUT(val);

    RealScriptSrc();
    void send(float value) override;
};

// Keeps its port in a val link of its own; the inherited one stays empty.
class TextScriptSrc : public DataScriptSource, public ITextSource {
    VN_OBJ(TextScriptSrc)
    VN_EV_OUTPUT(val);

    TextScriptSrc();
    void send(const Str& value) override;
};

} // namespace vn
