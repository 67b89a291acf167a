// Fakes for the bridge tests: a control's event side that records every event it is asked to
// fire, and a test processor that emits several values for one signal.
#pragma once

#include "control/ScriptInterfaces.h"
#include "core/HandOff.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/IdeTokens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace control_test {

using namespace vn;

// An idle pass of the engine, and more while the hand-off has runs waiting (a sink's events):
// one pass delivers for a slice of time, which a busy machine may end before the last run.
inline void idlePass()
{
    getVandrel()->onIdle();
    for (int pass = 0; pass < 100 && HandOff::engine()->pendingCount() != 0; ++pass)
        getVandrel()->onIdle();
}

// One fired event as the control receives it from the engine.
struct Fired {
    std::string event;
    bool boolean = false;
    int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    int16_t mode = 0, width = 0, height = 0;
};

class FakeEvents : public IScriptEvents {
public:
    void sendSignal() override { add("SendSignal"); }
    void sendBoolean(bool value) override { add("SendBoolean").boolean = value; }
    void sendInteger(int32_t value) override
    {
        add("SendInteger").integer = value;
        if (m_onInteger)
            m_onInteger(value);
    }
    void sendReal(float value) override { add("SendReal").real = value; }
    void sendText(const Str& value) override { add("SendText").text = value.c_str(); }
    void insertControl(const Str& classId, int16_t mode, int16_t width, int16_t height) override
    {
        Fired& fired = add("InsertControl");
        fired.text = classId.c_str();
        fired.mode = mode;
        fired.width = width;
        fired.height = height;
    }

    const std::vector<Fired>& fired() const { return m_fired; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const Fired& each : m_fired)
            all.push_back(each.event);
        return all;
    }
    // What a SendInteger does besides being recorded (a host handler).
    void setOnInteger(std::function<void(int32_t)> handler) { m_onInteger = std::move(handler); }

private:
    Fired& add(const char* event)
    {
        Fired& fired = m_fired.emplace_back();
        fired.event = event;
        return fired;
    }

    std::vector<Fired> m_fired;
    std::function<void(int32_t)> m_onInteger;
};

// A host that connected no handler: its control takes every event and nothing happens.
class SilentSinks : public IScriptSinks {
public:
    void sendSignal() override { ++ignored; }
    void sendBoolean(bool) override { ++ignored; }
    void sendInteger(int32_t) override { ++ignored; }
    void sendReal(float) override { ++ignored; }
    void sendText(const Str&) override { ++ignored; }
    void insertControl(const Str&, int16_t, int16_t, int16_t) override { ++ignored; }
    int ignored = 0;
};

// For each signal at go: the configured values, in order, on the outputs of their kinds.
class Burst : public StdProcessor {
    VN_OBJ(Burst)
    VN_EV_INPUT(go);
    VN_EV_OUTPUT(boolean);
    VN_EV_OUTPUT(integer);
    VN_EV_OUTPUT(real);
    VN_EV_OUTPUT(text);
    VN_EV_OUTPUT(control);

    Burst()
    {
        declareInput<&Burst::onGo>(go, "StatelessToken");
        declareOutput(boolean, "BooleanToken");
        declareOutput(integer, "IntegerToken");
        declareOutput(real, "RealToken");
        declareOutput(text, "TextToken");
        declareOutput(control, "ActiveXToken");
    }
    // Tokens emitted in the order they were added.
    void addBoolean(bool value) { m_steps.push_back([this, value] { boolean->emit(makeObj<BoolTk>(value)); }); }
    void addInteger(int32_t value) { m_steps.push_back([this, value] { integer->emit(makeObj<IntTk>(value)); }); }
    void addReal(float value) { m_steps.push_back([this, value] { real->emit(makeObj<RealTk>(value)); }); }
    void addText(const char* value)
    {
        std::string copy = value;
        m_steps.push_back([this, copy] { text->emit(makeObj<TextTk>(Str(copy.c_str()))); });
    }
    void addControl(const Ref<ActiveXToken>& token)
    {
        Ref<ActiveXToken> kept = token;
        m_steps.push_back([this, kept] { control->emit(kept); });
    }
    void onGo()
    {
        for (const std::function<void()>& step : m_steps)
            step();
    }

private:
    std::vector<std::function<void()>> m_steps;
};

// Processors made by registered name as the palette makes them, connected, taken apart at the end.
class Network {
public:
    ~Network()
    {
        for (const Ref<Processor>& processor : m_all)
            if (processor)
                processor->disconnectAll();
    }
    Ref<Processor> add(const char* typeName)
    {
        Ref<Processor> made = getVandrel()->createProcessor(Str(typeName), plat::WindowHandle());
        EXPECT_FALSE(made->isDummy()) << typeName;
        m_all.push_back(made);
        return made;
    }
    Ref<Burst> burst()
    {
        Ref<Burst> made = makeObj<Burst>();
        m_all.push_back(made);
        return made;
    }
    static void connect(const Ref<Processor>& from, const char* output, const Ref<Processor>& to, const char* input)
    {
        Ref<OutputPort> out = from->findOutput(Str(output));
        Ref<InputPort> in = to->findInput(Str(input));
        ASSERT_TRUE(out) << output;
        ASSERT_TRUE(in) << input;
        ASSERT_TRUE(connectPorts(out, in)) << output << " -> " << input;
    }
    // Lets go of the processor the network holds (the caller's own references decide its end).
    void forget(const Ref<Processor>& processor)
    {
        for (Ref<Processor>& each : m_all)
            if (each == processor)
                each = nullptr;
    }

private:
    std::vector<Ref<Processor>> m_all;
};

// As the view does when it creates the processor's window inside a control: no host window
// here, only the control's sinks.
inline void placeInControl(const Ref<Processor>& processor, IScriptSinks* sinks)
{
    processor->createWindow(plat::WindowHandle(), sinks);
}

} // namespace control_test
