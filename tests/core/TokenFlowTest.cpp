// Token flow: output -> connection -> input -> manager -> handler, depth-first, fan-out in
// connection order; default tokens, pull and resend; tokens of the wrong class.
#include "DataflowTestSupport.h"

#include <gtest/gtest.h>

using namespace dataflow_test;

namespace {

int32_t tokenValue(const Ref<Token>& token) { return refCast<IntegerToken>(token)->value(); }

// Destroys itself, and with it its ports and connections, when a token arrives.
class SelfDestroyer : public StdProcessor {
    VN_OBJ(SelfDestroyer)
    VN_EV_INPUT(in);
    SelfDestroyer() { declareInput<&SelfDestroyer::onIn>(in, "IntegerToken"); }
    void onIn(Ref<IntegerToken>)
    {
        trace().push_back("destroying");
        destroyObject(this);
    }
};

// Relays integers and destroys the processor it was given after relaying.
class DestroyingRelay : public StdProcessor {
    VN_OBJ(DestroyingRelay)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);
    DestroyingRelay()
    {
        declareInput<&DestroyingRelay::onIn>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onIn(Ref<IntegerToken> token)
    {
        trace().push_back("relay");
        if (Obj* doomed = victim.get())
            destroyObject(doomed);
        out->emit(token);
    }
    WeakRef<Obj> victim;
};

// Takes its tokens by pointer; on its first token it connects a late sink to the emitter's
// output and emits there once more.
class PointerSink : public StdProcessor {
    VN_OBJ(PointerSink)
    VN_EV_INPUT(in);
    PointerSink() { declareInput<&PointerSink::onIn>(in, "IntegerToken"); }
    void onIn(IntegerToken* token)
    {
        trace().push_back("pointer:" + std::to_string(token->value()));
        if (Ref<OutputPort> output = nested) {
            nested = nullptr;
            connectPorts(output, late->event);
            output->emit(integer(token->value() + 10));
        }
    }
    Ref<OutputPort> nested;
    Ref<IntSink> late;
};

// When a text arrives: destroys the connections it was given, then connects `late` to `output`.
class Cutter : public StdProcessor {
    VN_OBJ(Cutter)
    VN_EV_INPUT(in);
    Cutter() { declareInput<&Cutter::onIn>(in, "TextToken"); }
    void onIn(Ref<TextToken>)
    {
        trace().push_back("cutter");
        for (const Ref<Connection>& connection : cuts)
            connection->disconnect();
        cuts.clear();
        if (late)
            connectPorts(output, late->in);
    }
    std::vector<Ref<Connection>> cuts;
    Ref<OutputPort> output;
    Ref<TraceRelay> late;
};

class RefreshCounter : public IRefreshable {
    VN_OBJ(RefreshCounter)
    void refresh() override { ++refreshes; }
    int refreshes = 0;
};

class TokenFlowTest : public ::testing::Test {
protected:
    void SetUp() override { trace().clear(); }
};

TEST_F(TokenFlowTest, FanOutRunsDepthFirstInConnectionOrder)
{
    // a.out -> b, a.out -> c, b.out -> d: b's branch ends before c runs.
    auto a = makeNamed<TraceRelay>("a");
    auto b = makeNamed<TraceRelay>("b");
    auto c = makeNamed<TraceRelay>("c");
    auto d = makeNamed<TraceRelay>("d");
    ASSERT_TRUE(connectPorts(a->out, b->in));
    ASSERT_TRUE(connectPorts(a->out, c->in));
    ASSERT_TRUE(connectPorts(b->out, d->in));

    a->in->receive(text("x"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"a:x", "b:x", "d:x", "c:x"}));
}

TEST_F(TokenFlowTest, DeliveryFollowsConnectionsMadeAndDestroyedBetweenEmissions)
{
    auto source = makeObj<IntSource>();
    auto a = makeObj<IntSink>();
    auto b = makeObj<IntSink>();
    auto c = makeObj<IntSink>();
    source->event->emit(integer(0));   // none yet
    Ref<Connection> toA = connectPorts(source->event, a->event);
    source->event->emit(integer(1));   // one
    connectPorts(source->event, b->event);
    connectPorts(source->event, c->event);
    source->event->emit(integer(2));   // three
    toA->disconnect();
    source->event->emit(integer(3));   // two
    b->event->disconnectAll();
    source->event->emit(integer(4));   // one again
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:1", "event:2", "event:2", "event:2", "event:3", "event:3",
                                                 "event:4"}));
}

TEST_F(TokenFlowTest, AHandlerThatConnectsAndEmitsDuringAFanOutIsServedOnlyByTheNewEmission)
{
    // first and second on the output; first connects late and emits 11 from inside the fan-out:
    // that emission reaches all three, the outer one goes on to second only.
    auto source = makeObj<IntSource>();
    auto first = makeObj<PointerSink>();
    auto second = makeObj<IntSink>();
    auto late = makeObj<IntSink>();
    connectPorts(source->event, first->in);
    connectPorts(source->event, second->event);
    first->nested = source->event.get();
    first->late = late;
    source->event->emit(integer(1));
    EXPECT_EQ(trace(), (std::vector<std::string>{"pointer:1", "pointer:11", "event:11", "event:11", "event:1"}));
    trace().clear();
    source->event->emit(integer(2));
    EXPECT_EQ(trace(), (std::vector<std::string>{"pointer:2", "event:2", "event:2"}));
}

// An output of many clients: those that go leave the others in their order, also when the
// output lists its inputs anew as most of them went, and also while it fans out: a client cut
// before its turn gets nothing, one connected meanwhile only the next emission.
TEST_F(TokenFlowTest, ManyClientsComeAndGoInTheirOrder)
{
    auto source = makeNamed<TraceRelay>("src");
    std::vector<Ref<TraceRelay>> clients;
    std::vector<Ref<Connection>> links;
    auto cutter = makeObj<Cutter>();
    ASSERT_TRUE(connectPorts(source->out, cutter->in));
    for (int i = 0; i < 40; ++i) {
        clients.push_back(makeNamed<TraceRelay>(("c" + std::to_string(i)).c_str()));
        links.push_back(connectPorts(source->out, clients.back()->in));
    }
    for (int i = 0; i < 40; ++i)
        if (i % 4 != 0)
            links[i]->disconnect();
    std::vector<std::string> expected{"src:x", "cutter"};
    for (int i = 0; i < 40; i += 4)
        expected.push_back("c" + std::to_string(i) + ":x");
    source->in->receive(text("x"));
    EXPECT_EQ(trace(), expected);
    // During the fan-out, the cutter (served first) cuts all but c36 and connects a late one.
    for (int i = 0; i < 36; i += 4)
        cutter->cuts.push_back(links[i]);
    auto late = makeNamed<TraceRelay>("late");
    cutter->output = source->out.get();
    cutter->late = late;
    trace().clear();
    source->in->receive(text("y"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"src:y", "cutter", "c36:y"}));
    trace().clear();
    cutter->late = nullptr;
    source->in->receive(text("z"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"src:z", "cutter", "c36:z", "late:z"}));
    // The last but one goes: the one left is served alone, then none.
    trace().clear();
    cutter->in->disconnectAll();
    links[36]->disconnect();
    source->in->receive(text("w"));
    EXPECT_EQ(trace(), (std::vector<std::string>{"src:w", "late:w"}));
}

TEST_F(TokenFlowTest, APointerHandlerGetsArrivingAndQueuedTokensAndDropsOtherClasses)
{
    auto sink = makeObj<PointerSink>();
    sink->in->receive(integer(5));
    sink->in->receive(text("not a number"));
    // Queued while no manager serves the port, then served oldest first, held by the queue.
    IInputManager* manager = sink->in->getInputManager();
    sink->in->setInputManager(nullptr);
    sink->in->receive(integer(6));
    sink->in->receive(integer(7));
    sink->in->setInputManager(manager);
    manager->tokenArrived(sink->in.get());
    manager->tokenArrived(sink->in.get());
    EXPECT_EQ(sink->in->pendingCount(), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{"pointer:5", "pointer:6", "pointer:7"}));
}

TEST_F(TokenFlowTest, EveryInputGetsTheSameTokenObject)
{
    auto a = makeNamed<TraceRelay>("a");
    auto b = makeNamed<TraceRelay>("b");
    auto c = makeNamed<TraceRelay>("c");
    connectPorts(a->out, b->in);
    connectPorts(a->out, c->in);
    b->in->setInputManager(nullptr);   // the inputs only queue now
    c->in->setInputManager(nullptr);
    Ref<Token> token = text("same");
    a->out->emit(token);
    a->out->emit(token);   // no value comparison: delivered again
    EXPECT_EQ(b->in->pendingCount(), 2);
    EXPECT_EQ(b->in->popToken().get(), token.get());
    EXPECT_EQ(c->in->popToken().get(), token.get());
    EXPECT_EQ(b->in->popToken().get(), token.get());
    EXPECT_FALSE(b->in->popToken());
    EXPECT_TRUE(trace().empty());
}

TEST_F(TokenFlowTest, ConnectingDeliversTheDataOutputsCurrentTokenAtOnce)
{
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    source->data->emit(integer(7));
    EXPECT_TRUE(trace().empty());
    ASSERT_TRUE(connectPorts(source->data, sink->value));
    EXPECT_EQ(trace(), (std::vector<std::string>{"value:7"}));
    EXPECT_EQ(source->data->getCurrentToken()->getType()->name(), std::string("IntTk"));
    EXPECT_FALSE(source->event->getCurrentToken());
}

TEST_F(TokenFlowTest, RefusesDifferentTokenTypeOrFlowKind)
{
    auto relay = makeNamed<TraceRelay>("r");
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    struct Case {
        Ref<OutputPort> output;
        Ref<InputPort> input;
        bool allowed;
    } cases[] = {
        {relay->out, sink->event, false},     // text to integer
        {source->event, sink->value, false},  // event to data
        {source->data, sink->event, false},   // data to event
        {source->data, relay->din, false},    // integer to text
        {relay->last, relay->din, true},
        {source->data, sink->value, true},
        {source->event, sink->event, true},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(canConnectPorts(each.output, each.input), each.allowed);
        Ref<Connection> made = connectPorts(each.output, each.input);
        EXPECT_EQ(bool(made), each.allowed);
        EXPECT_EQ(each.input->isConnected(), each.allowed);
    }
    EXPECT_FALSE(relay->out->isConnected());
}

TEST_F(TokenFlowTest, ConnectingTwiceKeepsOneConnection)
{
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    Ref<Connection> first = connectPorts(source->event, sink->event);
    Ref<Connection> second = connectPorts(source->event, sink->event);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(source->event->clientConnections.size(), 1);
    source->event->emit(integer(3));
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:3"}));
}

TEST_F(TokenFlowTest, DataInputKeepsOneSupplierAndNonSharableOutputOneClient)
{
    auto one = makeObj<IntSource>();
    auto two = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    connectPorts(one->data, sink->value);
    connectPorts(two->data, sink->value);
    EXPECT_FALSE(one->data->isConnected());
    EXPECT_EQ(sink->value->supplierConnections.size(), 1);
    EXPECT_EQ(sink->value->supplierConnections.first()->output(), two->data.get());

    // Event inputs take many suppliers.
    connectPorts(one->event, sink->event);
    connectPorts(two->event, sink->event);
    EXPECT_EQ(sink->event->supplierConnections.size(), 2);

    auto a = makeNamed<TraceRelay>("a");
    auto b = makeNamed<TraceRelay>("b");
    auto c = makeNamed<TraceRelay>("c");
    connectPorts(a->last, b->din);
    connectPorts(a->last, c->din);   // "last" is not sharable: b loses it
    EXPECT_FALSE(b->din->isConnected());
    EXPECT_TRUE(c->din->isConnected());
}

TEST_F(TokenFlowTest, DefaultTokensAreFedToUnconnectedDataInputsOnly)
{
    auto sink = makeObj<IntSink>();
    // Declared inputs carry their type's default token.
    ASSERT_TRUE(sink->value->getDefaultToken());
    EXPECT_EQ(sink->value->getDefaultToken()->getType()->name(), std::string("IntVarTk"));
    EXPECT_EQ(sink->signal->getDefaultToken()->getType()->name(), std::string("StatelessToken"));
    sink->value->setDefaultToken(makeObj<IntVarTk>(42));
    sink->event->setDefaultToken(makeObj<IntVarTk>(5));
    sink->failing->setDefaultToken(Ref<Token>());

    sink->feedDefaultTokens();
    EXPECT_EQ(trace(), (std::vector<std::string>{"value:42"}));

    // A connected data input is not fed; applyDefaultToken delivers an event input's always.
    auto source = makeObj<IntSource>();
    connectPorts(source->data, sink->value);
    trace().clear();
    sink->feedDefaultTokens();
    sink->value->applyDefaultToken();
    sink->event->applyDefaultToken();
    sink->signal->applyDefaultToken();
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:5", "signal"}));
}

TEST_F(TokenFlowTest, PullTokenResendsTheSuppliersCurrentToken)
{
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    connectPorts(source->data, sink->value);
    sink->value->pullToken();   // nothing emitted yet
    EXPECT_TRUE(trace().empty());
    source->data->emit(integer(1));
    source->data->emit(integer(2));
    sink->value->pullToken();
    EXPECT_EQ(trace(), (std::vector<std::string>{"value:1", "value:2", "value:2"}));

    // An event output keeps nothing to resend.
    trace().clear();
    connectPorts(source->event, sink->event);
    source->event->emit(integer(9));
    sink->event->pullToken();
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:9"}));
}

TEST_F(TokenFlowTest, AManagerThatLeavesTokensFindsThemQueuedOldestFirst)
{
    // Pops only every second arrival; the one arriving inside its call is queued behind.
    struct Lazy : IInputManager {
        void tokenArrived(InputPort* port) override
        {
            if (++calls == 1)
                port->receive(integer(2));   // arrives while the first one is still pending
            if (calls == 3)
                popped = port->popToken();
        }
        int calls = 0;
        Ref<Token> popped;
    } lazy;
    auto sink = makeObj<IntSink>();
    sink->event->setInputManager(&lazy);
    sink->event->receive(integer(1));
    EXPECT_EQ(lazy.calls, 2);
    EXPECT_EQ(sink->event->pendingCount(), 2);
    sink->event->receive(integer(3));
    ASSERT_TRUE(lazy.popped);
    EXPECT_EQ(tokenValue(lazy.popped), 1);
    EXPECT_EQ(tokenValue(sink->event->popToken()), 2);
    EXPECT_EQ(tokenValue(sink->event->popToken()), 3);
    EXPECT_FALSE(sink->event->popToken());
    EXPECT_THROW(sink->value->getInputManager()->tokenArrived(nullptr), ConcreteUndefinedExcep);
    sink->event->setInputManager(nullptr);
}

TEST_F(TokenFlowTest, WrongTokenClassIsDroppedSilently)
{
    auto sink = makeObj<IntSink>();
    sink->value->receive(text("not a number"));
    sink->signal->receive(text("any token is a signal"));
    EXPECT_EQ(sink->value->pendingCount(), 0);
    EXPECT_EQ(trace(), (std::vector<std::string>{"signal"}));
}

TEST_F(TokenFlowTest, HandlerExceptionReachesTheEmitter)
{
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    connectPorts(source->event, sink->failing);
    connectPorts(source->event, sink->event);
    EXPECT_THROW(source->event->emit(integer(1)), ConcreteUndefinedExcep);
    EXPECT_TRUE(trace().empty());   // the second connection was not served
}

TEST_F(TokenFlowTest, DestroyedProcessorLeavesItsPeers)
{
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    auto other = makeObj<IntSink>();
    connectPorts(source->event, sink->event);
    connectPorts(source->event, other->event);
    WeakRef<InputPort> input(sink->event.get());
    sink.destroySupplier();
    EXPECT_FALSE(sink);
    EXPECT_FALSE(input);   // nothing kept the port once its connection was gone
    EXPECT_EQ(source->event->clientConnections.size(), 1);
    source->event->emit(integer(4));
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:4"}));
}

TEST_F(TokenFlowTest, AnInputDestroyedOnItsOwnTakesItsConnectionsWithIt)
{
    // The port alone is destroyed, its processor lives on: the outputs that delivered to it, one
    // alone and one of two, lose the connection and deliver to what is left.
    auto single = makeObj<IntSource>();
    auto shared = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    auto other = makeObj<IntSink>();
    connectPorts(single->event, sink->event);
    connectPorts(shared->event, sink->event);
    connectPorts(shared->event, other->event);
    single->event->emit(integer(1));
    shared->event->emit(integer(2));
    WeakRef<InputPort> input(sink->event.get());
    destroyObject(input.get());
    EXPECT_FALSE(input);
    EXPECT_FALSE(single->event->isConnected());
    EXPECT_EQ(shared->event->clientConnections.size(), 1);
    single->event->emit(integer(3));
    shared->event->emit(integer(4));
    EXPECT_EQ(trace(), (std::vector<std::string>{"event:1", "event:2", "event:2", "event:4"}));
}

TEST_F(TokenFlowTest, AHandlerMayDestroyItsOwnProcessorOrTheEmitter)
{
    // Alone on its output, then first of two: the second connection is still served.
    auto source = makeObj<IntSource>();
    Ref<SelfDestroyer> alone = makeObj<SelfDestroyer>();
    connectPorts(source->event, alone->in);
    source->event->emit(integer(1));
    EXPECT_FALSE(alone);   // destroyed: every reference emptied
    EXPECT_FALSE(source->event->isConnected());

    auto first = makeObj<SelfDestroyer>();
    auto second = makeObj<IntSink>();
    connectPorts(source->event, first->in);
    connectPorts(source->event, second->event);
    source->event->emit(integer(2));
    EXPECT_FALSE(first);
    EXPECT_EQ(trace(), (std::vector<std::string>{"destroying", "destroying", "event:2"}));

    // A relay that destroys the emitting processor upstream while that one is still emitting:
    // the emitter's second connection is gone with it.
    trace().clear();
    auto emitter = makeObj<IntSource>();
    auto relay = makeObj<DestroyingRelay>();
    auto after = makeObj<IntSink>();
    connectPorts(emitter->event, relay->in);
    connectPorts(emitter->event, after->event);
    connectPorts(relay->out, after->event);
    relay->victim = emitter.get();
    Ref<Token> token = integer(3);
    WeakRef<OutputPort> port(emitter->event.get());
    port->emit(token);
    EXPECT_EQ(trace(), (std::vector<std::string>{"relay", "event:3"}));
    EXPECT_FALSE(emitter);
    EXPECT_FALSE(port);
}

TEST_F(TokenFlowTest, InputWhoseOwnerIsGoneDropsTokens)
{
    Ref<InputPort> orphan;
    {
        auto sink = makeObj<IntSink>();
        orphan = sink->value.get();
    }
    EXPECT_FALSE(orphan->getOwningPro());
    orphan->receive(integer(1));
    EXPECT_EQ(orphan->pendingCount(), 0);
    EXPECT_TRUE(trace().empty());
}

TEST_F(TokenFlowTest, UnplugAndDisconnectAll)
{
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    connectPorts(source->event, sink->event);
    connectPorts(source->data, sink->value);
    EXPECT_TRUE(sink->isConnected());
    sink->unplug();
    EXPECT_FALSE(sink->isConnected());
    EXPECT_FALSE(source->isConnected());
}

TEST_F(TokenFlowTest, PortsAnswerNamesTypesAndDecorations)
{
    auto sink = makeObj<IntSink>();
    auto relay = makeNamed<TraceRelay>("r");
    EXPECT_EQ(sink->findInput("event").get(), sink->event.get());
    EXPECT_FALSE(sink->findInput("nothing"));
    EXPECT_EQ(relay->findOutput("last").get(), relay->last.get());
    EXPECT_EQ(sink->inputs.size(), 4);
    Str typeName;
    EXPECT_TRUE(sink->value->getTypeName(typeName));
    EXPECT_EQ(typeName, "IntegerToken");
    EXPECT_EQ(sink->value->getFlowType().get(), FlowTypes::getDataFlow().get());
    EXPECT_EQ(sink->event->getFlowType().get(), FlowTypes::getEventFlow().get());
    EXPECT_EQ(sink->value->getOwningPro().get(), static_cast<IProcessor*>(sink.get()));

    sink->event->setAutoConnecting(true);
    struct Case {
        Port* port;
        const char* decoration;
        bool before;
    } cases[] = {
        {sink->value.get(), "", true},       {sink->event.get(), "> (A) ", true},
        {sink->signal.get(), "> ", true},    {relay->out.get(), " >", false},
        {relay->last.get(), "*", false},
    };
    for (const Case& each : cases) {
        Str decoration;
        bool before = !each.before;
        each.port->getDecoration(decoration, before);
        EXPECT_EQ(decoration, each.decoration);
        EXPECT_EQ(before, each.before);
    }
    EXPECT_EQ(sink->event->displayName(), "> (A) event");
}

TEST_F(TokenFlowTest, TheProcessorsObserverRefreshesWhenPortsAreAdded)
{
    auto sink = makeObj<IntSink>();
    Ref<RefreshCounter> counter = makeObj<RefreshCounter>();
    sink->setObserver(counter);
    auto extra = makeObj<EvInputPort>(Ref<IProcessor>(sink.get()), Str("extra"),
                                      getVandrel()->findTokenType("IntegerToken"));
    sink->addInput(extra);
    sink->addInput(Ref<InputPort>());
    EXPECT_EQ(counter->refreshes, 1);
    EXPECT_EQ(sink->findInput("extra").get(), static_cast<InputPort*>(extra.get()));
}

TEST_F(TokenFlowTest, OutputObserverHearsOfClients)
{
    struct Observer : IOutputManager {
        void clientConnected(const Ref<OutputPort>&) override { ++connected; }
        void clientDisconnected(const Ref<OutputPort>&) override { ++disconnected; }
        int connected = 0;
        int disconnected = 0;
    } observer;
    auto source = makeObj<IntSource>();
    auto sink = makeObj<IntSink>();
    source->event->setObserver(&observer);
    Ref<Connection> connection = connectPorts(source->event, sink->event);
    EXPECT_EQ(observer.connected, 1);
    connection->disconnect();
    EXPECT_EQ(observer.disconnected, 1);
    EXPECT_FALSE(connection);
    source->event->setObserver(nullptr);
}

} // namespace
