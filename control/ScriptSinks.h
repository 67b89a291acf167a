// Script sinks: the processors through which a network hands values back to host scripts.
// Each token arriving at a sink's input is one turn of the sink on the engine's hand-off
// (core/HandOff.h): the sink is a source of its own there, and its turn runs a fire command,
// which fires the control's Send event, at the manager's next idle pass, so host handlers never
// run in the middle of a network run. Every token that reaches a sink's input fires its event
// once, in the order the tokens came, whatever the handler's speed: a sink's turns are data, never
// dropped. As any source, a sink's handler is never re-entered by its own events (a box it
// opened delivers the other sources, not this one: the sink's next events wait for its return);
// only those a clock's tick sent while that box is open merge into the newest.
#pragma once

#include "control/ScriptInterfaces.h"
#include "core/HandOff.h"
#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// What every sink shares: its turns on the hand-off, closed before it goes.
class ScriptSinkProcessor : public StdProcessor, public IScriptSinkOwner {
public:
    IScriptSinks* getScriptSinks() override { return StdProcessor::getScriptSinks(); }
    // Discards the events not yet fired before the ports go.
    void beforeDestroy() override;

protected:
    ScriptSinkProcessor() = default;
    ~ScriptSinkProcessor() override;
    // One turn that fires the command the function makes.
    void postFire(HandOff::Deliver fire) { m_fires.post(fire, static_cast<IScriptSinkOwner*>(this)); }
    void postFire(HandOff::DeliverValue fire, std::any value)
    {
        m_fires.post(fire, static_cast<IScriptSinkOwner*>(this), std::move(value));
    }

private:
    HandOff::Source m_fires;
};

class SignalScriptSink : public ScriptSinkProcessor {
    VN_OBJ(SignalScriptSink)
    VN_EV_INPUT(sig);

    SignalScriptSink();
    void onSig();
};

// The base of the value sinks: the input link val.
class ValueScriptSinkProcessor : public ScriptSinkProcessor {
public:
    VN_EV_INPUT(val);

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
