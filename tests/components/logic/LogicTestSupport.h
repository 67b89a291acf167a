// Networks for the logic component tests: processors made by registered type name through the
// engine manager, fed by a Feeder processor's outputs and watched by a Watcher processor that
// records every token reaching it (from any thread).
#pragma once

#include "components/ComponentNetwork.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "platform/sys/Thread.h"
#include "tokens/BasicTokens.h"
#include "tokens/RangeSizeTokens.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace logic_test {

using namespace vn;

// One token that reached a watcher.
struct Seen {
    enum class Kind { boolean, integer, real, text, signal } kind;
    bool boolean = false;
    int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    uint32_t thread = 0;
    const Token* object = nullptr;
};

class Watcher : public StdProcessor {
    VN_OBJ(Watcher)
    VN_DATA_INPUT(boolean);
    VN_DATA_INPUT(integer);
    VN_DATA_INPUT(real);
    VN_DATA_INPUT(text);
    VN_EV_INPUT(signal);
    VN_EV_INPUT(realEvent);

    Watcher()
    {
        declareInput<&Watcher::onBoolean>(boolean, "BooleanToken");
        declareInput<&Watcher::onInteger>(integer, "IntegerToken");
        declareInput<&Watcher::onReal>(real, "RealToken");
        declareInput<&Watcher::onText>(text, "TextToken");
        declareInput<&Watcher::onSignal>(signal, "StatelessToken");
        declareInput<&Watcher::onReal>(realEvent, "RealToken");
    }
    void onBoolean(Ref<BooleanToken> token) { record(Seen::Kind::boolean, token.get()).boolean = token->value(); }
    void onInteger(Ref<IntegerToken> token) { record(Seen::Kind::integer, token.get()).integer = token->value(); }
    void onReal(Ref<RealToken> token) { record(Seen::Kind::real, token.get()).real = token->value(); }
    void onText(Ref<TextToken> token) { record(Seen::Kind::text, token.get()).text = token->value().c_str(); }
    void onSignal()
    {
        record(Seen::Kind::signal, nullptr);
        if (m_onSignal)
            m_onSignal();
    }

    std::vector<Seen> seen() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_seen;
    }
    size_t count() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_seen.size();
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_seen.clear();
    }
    std::vector<bool> bools() const
    {
        std::vector<bool> all;
        for (const Seen& each : seen())
            all.push_back(each.boolean);
        return all;
    }
    std::vector<int32_t> ints() const
    {
        std::vector<int32_t> all;
        for (const Seen& each : seen())
            all.push_back(each.integer);
        return all;
    }
    std::vector<float> reals() const
    {
        std::vector<float> all;
        for (const Seen& each : seen())
            all.push_back(each.real);
        return all;
    }
    // What a signal does besides being recorded (runs on the delivering thread).
    void setOnSignal(std::function<void()> action) { m_onSignal = std::move(action); }

private:
    Seen& record(Seen::Kind kind, const Token* object)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        Seen& added = m_seen.emplace_back();
        added.kind = kind;
        added.thread = plat::currentThreadId();
        added.object = object;
        return added;
    }

    mutable std::mutex m_lock;
    std::vector<Seen> m_seen;
    std::function<void()> m_onSignal;
};

// Outputs of every kind the tests feed from.
class Feeder : public StdProcessor {
    VN_OBJ(Feeder)
    VN_DATA_OUTPUT(boolean);
    VN_DATA_OUTPUT(integer);
    VN_DATA_OUTPUT(real);
    VN_DATA_OUTPUT(range);
    VN_EV_OUTPUT(signal);

    Feeder()
    {
        declareOutput(boolean, "BooleanToken");
        declareOutput(integer, "IntegerToken");
        declareOutput(real, "RealToken");
        declareOutput(range, "RangeToken");
        declareOutput(signal, "StatelessToken");
    }
    void sendBool(bool value) { boolean->emit(makeObj<BoolTk>(value)); }
    void sendInt(int32_t value) { integer->emit(makeObj<IntTk>(value)); }
    void sendReal(float value) { real->emit(makeObj<RealTk>(value)); }
    void sendRange(double min, double max) { range->emit(makeObj<RangeTk>(DRange{min, max})); }
    void sendSignal() { signal->emit(makeObj<StatelessToken>()); }
};

// A network of logic components with the feeder and watcher above.
class Network : public component_test::ComponentNetwork {
public:
    Ref<Feeder> feeder() { return keep(makeObj<Feeder>()); }
    Ref<Watcher> watcher() { return keep(makeObj<Watcher>()); }
    // A new watcher on that output, on the input of the output's kind.
    Ref<Watcher> watch(const Ref<Processor>& from, const char* output)
    {
        Ref<Watcher> made = watcher();
        Ref<OutputPort> out = from->findOutput(Str(output));
        EXPECT_TRUE(out) << output;
        if (!out)
            return made;
        const Str type = out->tokenType->typeName();
        const bool event = !out->isDataFlow();
        const char* input = type == Str("BooleanToken")   ? "boolean"
                            : type == Str("IntegerToken") ? "integer"
                            : type == Str("RealToken")    ? (event ? "realEvent" : "real")
                            : type == Str("TextToken")    ? "text"
                                                          : "signal";
        connect(from, output, made, input);
        return made;
    }
};

inline uint32_t floatBits(float value) { return std::bit_cast<uint32_t>(value); }

// The same float, bit for bit (so -0.0 differs from 0.0), or both NaN.
inline ::testing::AssertionResult sameFloat(float expected, float actual)
{
    if ((std::isnan(expected) && std::isnan(actual)) || floatBits(expected) == floatBits(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << " (0x" << std::hex << floatBits(expected)
                                         << ") but got " << actual << " (0x" << floatBits(actual) << ")";
}

} // namespace logic_test
