// A token down a chain far deeper than the thread's stack holds: each processor passes on its
// value plus one, nested one handler in the next. Near the end of the stack the delivery goes on
// on new segments, in the same depth-first order: the end sees the chain's length, the fatal log
// stays silent, on the test's thread and on a thread of a small stack alike; a handler's
// exception deep down comes back up to the one who sent the token, and the chain plays on.
#include "DataflowTestSupport.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

using namespace dataflow_test;

namespace {

// A sanitizer's frames are larger and its handlers slower: a shorter chain still goes far past
// the thread's stack there.
constexpr int kLength = VN_BUILD_SLOWNESS == 1 ? 100000 : 20000;

// Integer in, its value plus one out; throws when the value is throwAt().
class PlusOne : public StdProcessor {
    VN_OBJ(PlusOne)
    VN_DATA_INPUT(a);
    VN_DATA_OUTPUT(res);

    PlusOne()
    {
        declareInput<&PlusOne::onA>(a, "IntegerToken");
        declareOutput(res, "IntegerToken");
    }
    void onA(Ref<IntegerToken> token)
    {
        if (token->value() == throwAt())
            throwUndefined("deep handler");
        res->emit(makeObj<IntTk>(token->value() + 1));
    }
    static int& throwAt()
    {
        static int s_at = -1;
        return s_at;
    }
};

struct Chain {
    std::vector<Ref<PlusOne>> links;
    Ref<IntSink> sink = makeObj<IntSink>();

    Chain()
    {
        for (int i = 0; i < kLength; ++i) {
            links.push_back(makeObj<PlusOne>());
            if (i > 0)
                connectPorts(Ref<OutputPort>(links[i - 1]->res), Ref<InputPort>(links[i]->a));
        }
        connectPorts(Ref<OutputPort>(links.back()->res), Ref<InputPort>(sink->value));
    }
    ~Chain()
    {
        for (const Ref<PlusOne>& link : links)
            link->disconnectAll();
    }
    void send(int32_t value) { links.front()->a->receive(integer(value)); }
};

// Runs `body` on a thread of its own whose stack is `stackBytes`.
void onThreadWithStack(size_t stackBytes, const std::function<void()>& body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
}

class DeepDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace().clear();
        PlusOne::throwAt() = -1;
    }
    void TearDown() override { PlusOne::throwAt() = -1; }

    FatalLogCapture m_log;
};

TEST_F(DeepDelivery, AChainFarDeeperThanTheStackDeliversWholeOnThisThread)
{
    Chain chain;
    chain.send(0);
    chain.send(7);
    EXPECT_EQ(trace(), (std::vector<std::string>{"value:" + std::to_string(kLength), "value:" + std::to_string(kLength + 7)}));
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(DeepDelivery, AChainFarDeeperThanTheStackDeliversWholeOnAThreadOfASmallStack)
{
    Chain chain;
    onThreadWithStack(size_t(512) * 1024, [&] { chain.send(1); });
    EXPECT_EQ(trace(), (std::vector<std::string>{"value:" + std::to_string(kLength + 1)}));
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(DeepDelivery, AnExceptionDeepDownComesBackToTheSenderAndTheChainPlaysOn)
{
    Chain chain;
    PlusOne::throwAt() = kLength - 1;   // the value the chain's last link takes
    EXPECT_THROW(chain.send(0), ConcreteUndefinedExcep);
    EXPECT_TRUE(trace().empty());
    PlusOne::throwAt() = -1;
    chain.send(3);
    EXPECT_EQ(trace(), (std::vector<std::string>{"value:" + std::to_string(kLength + 3)}));
}

} // namespace
