// A delivery the program's end interrupts: once the runs are interrupted (a quit request, the
// exit time's guard) while a token goes down a chain, the inputs it still reaches refuse it, one
// fatal-log line says where it stopped, and the emission goes back up. The next emission, and a
// token handed to an input outside any emission (a new connection's current token), go whole.
#include "DataflowTestSupport.h"

#include "platform/gui/QuitRequest.h"

#include <gtest/gtest.h>

using namespace dataflow_test;

namespace {

// Relays texts; the first one it relays interrupts the runs first, as a quit request coming
// from another thread meanwhile would.
class Interrupter : public StdProcessor {
    VN_OBJ(Interrupter)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);
    Interrupter()
    {
        declareInput<&Interrupter::onIn>(in, "TextToken");
        declareOutput(out, "TextToken");
    }
    void onIn(Ref<TextToken> token)
    {
        trace().push_back(std::string("interrupter:") + token->value().c_str());
        if (!interrupted) {
            interrupted = true;
            plat::interruptScripts();
        }
        out->emit(token);
    }
    bool interrupted = false;
};

TEST(InterruptedDelivery, StopsWhereItIsAndTheNextEmissionGoesWhole)
{
    trace().clear();
    FatalLogCapture log;
    auto head = makeNamed<TraceRelay>("head");
    auto interrupter = makeObj<Interrupter>();
    auto next = makeNamed<TraceRelay>("next");
    auto last = makeNamed<TraceRelay>("last");
    ASSERT_TRUE(connectPorts(head->out, interrupter->in));
    ASSERT_TRUE(connectPorts(interrupter->out, next->in));
    ASSERT_TRUE(connectPorts(next->out, last->in));

    head->in->receive(text("x"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"head:x", "interrupter:x"}));
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.text();
    EXPECT_NE(lines[0].find("delivery stopped at "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("input in: the program is ending"), std::string::npos) << lines[0];

    trace().clear();
    head->in->receive(text("y"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"head:y", "interrupter:y", "next:y", "last:y"}));

    // Outside any emission, an input takes a token whatever interrupts came before.
    trace().clear();
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    source->data->emit(integer(7));
    plat::interruptScripts();
    ASSERT_TRUE(connectPorts(source->data, sink->value));
    EXPECT_EQ(trace(), (std::vector<std::string>{"value:7"}));
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

} // namespace
