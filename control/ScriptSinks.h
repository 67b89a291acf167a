// Script sinks: the processors through which a network hands values back to host scripts.
// Each token arriving at a sink's input posts one fire command on the engine manager's queue;
// the command fires the control's Send event at the manager's next idle pass, so host handlers
// never run in the middle of a network run.
#pragma once

#include "control/ScriptInterfaces.h"
#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class SignalScriptSink : public StdProcessor, public IScriptSinkOwner {
    VN_OBJ(SignalScriptSink)
    VN_EV_INPUT(sig);

    SignalScriptSink();
    IScriptSinks* getScriptSinks() override { return StdProcessor::getScriptSinks(); }
    void onSig();
};

// The base of the value sinks: the input link val.
class ValueScriptSinkProcessor : public StdProcessor, public IScriptSinkOwner {
public:
    VN_EV_INPUT(val);

    IScriptSinks* getScriptSinks() override { return StdProcessor::getScriptSinks(); }

protected:
    ValueScriptSinkProcessor() = default;
};

class BooleanScriptSink : public ValueScriptSinkProcessor {
    VN_OBJ(BooleanScriptSink)
    BooleanScriptSink();
    void onVal(Ref<BooleanToken> token);
};

class IntegerScriptSink : public ValueScriptSinkProcessor {
    VN_OBJ(IntegerScriptSink)
    IntegerScriptSink();
    void onVal(Ref<IntegerToken> token);
};

class RealScriptSink : public ValueScriptSinkProcessor {
    VN_OBJ(RealScriptSink)
    RealScriptSink();
    void onVal(Ref<RealToken> token);
};

class TextScriptSink : public ValueScriptSinkProcessor {
    VN_OBJ(TextScriptSink)
    TextScriptSink();
    void onVal(Ref<TextToken> token);
};

} // namespace vn
