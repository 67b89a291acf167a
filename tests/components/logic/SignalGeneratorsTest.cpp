// Edge detector, starter, signal repeater and the random numbers generator.
#include "LogicTestSupport.h"

#include "components/logic/SignalGenerators.h"
#include "platform/gui/Window.h"
#include "platform/sys/RuntimeRandom.h"

#include <thread>

using namespace logic_test;

namespace {

TEST(EdgeDetect, SignalsOnEachChangeOnly)
{
    Network network;
    Ref<Processor> edges = network.add("EdgeDetect");
    Ref<Feeder> feed = network.feeder();
    network.connect(feed, "boolean", edges, "a");
    Ref<Watcher> rise = network.watch(edges, "rise");
    Ref<Watcher> fall = network.watch(edges, "fall");
    network.link();
    for (bool value : {false, true, true, false, false})
        feed->sendBool(value);
    EXPECT_EQ(rise->count(), 1u);
    EXPECT_EQ(fall->count(), 1u);
}

TEST(EdgeDetect, UnconnectedInputEmitsNothingWhenLinkedAndAFirstTrueRises)
{
    Network network;
    Ref<Processor> edges = network.add("EdgeDetect");
    Ref<Watcher> rise = network.watch(edges, "rise");
    Ref<Watcher> fall = network.watch(edges, "fall");
    network.link();
    EXPECT_EQ(rise->count() + fall->count(), 0u);
    Network::inject(edges, "a", makeObj<BoolTk>(true));
    EXPECT_EQ(rise->count(), 1u);
}

TEST(EdgeDetect, FeedbackDuringTheRiseSeesTheOldState)
{
    Network network;
    Ref<Processor> edges = network.add("EdgeDetect");
    Ref<Feeder> feed = network.feeder();
    network.connect(feed, "boolean", edges, "a");
    Ref<Watcher> rise = network.watch(edges, "rise");
    Ref<Watcher> fall = network.watch(edges, "fall");
    bool fedBack = false;
    rise->setOnSignal([&] {
        if (!fedBack) {
            fedBack = true;
            feed->sendBool(false);   // nested: the previous state is still false, so no fall
        }
    });
    feed->sendBool(true);
    EXPECT_EQ(rise->count(), 1u);
    EXPECT_EQ(fall->count(), 0u);
    feed->sendBool(false);   // the state ended true
    EXPECT_EQ(fall->count(), 1u);
}

TEST(SigRepeat, RepeatsCountTimesAndIgnoresCountsOutOfRange)
{
    Network network;
    Ref<SigRepeat> repeater = refCast<SigRepeat>(network.add("SigRepeat"));
    ASSERT_TRUE(repeater);
    Ref<Feeder> feed = network.feeder();
    Ref<Feeder> count = network.feeder();
    network.connect(feed, "signal", repeater, "sig");
    Ref<Watcher> watcher = network.watch(repeater, "rep");
    EXPECT_EQ(repeater->repeatCount(), 0);
    network.link();   // the unconnected count delivers its default 1
    feed->sendSignal();
    EXPECT_EQ(watcher->count(), 1u);
    network.connect(count, "integer", repeater, "count");
    count->sendInt(3);
    feed->sendSignal();
    EXPECT_EQ(watcher->count(), 4u);
    count->sendInt(-1);
    count->sendInt(1000001);
    EXPECT_EQ(repeater->repeatCount(), 3);
    count->sendInt(1000000);
    EXPECT_EQ(repeater->repeatCount(), 1000000);
    count->sendInt(0);
    feed->sendSignal();
    EXPECT_EQ(watcher->count(), 4u);
}

TEST(SigRepeat, DownstreamChangeOfTheCountCutsTheLoopShort)
{
    Network network;
    Ref<Processor> repeater = network.add("SigRepeat");
    Ref<Feeder> count = network.feeder();
    network.connect(count, "integer", repeater, "count");
    Ref<Watcher> watcher = network.watch(repeater, "rep");
    int seen = 0;
    watcher->setOnSignal([&] {
        if (++seen == 2)
            count->sendInt(1);
    });
    count->sendInt(5);
    Network::inject(repeater, "sig", makeObj<StatelessToken>());
    EXPECT_EQ(watcher->count(), 2u);
}

// A view without windows of its own for one processor, on a work screen of a visible page.
class StarterView : public IProcessorView {
    VN_OBJ(StarterView)
    plat::WindowHandle getParentWindow() override { return parent; }
    plat::WindowHandle getControlWindow() override { return control; }
    void setContainer(ProViewContainer*) override {}
    void relink(int stage) override
    {
        if (stage == 2)
            processor->feedDefaultTokens();
    }
    void onIdle() override { processor->onIdle(false); }
    void invalidateLabels() override {}
    void updateVisibility() override {}
    bool onKeyStroke(int, int, bool, bool) override { return false; }
    Ref<IProcessor> getProcessor() override { return processor; }
    Str getId() override { return Str("starter"); }

    plat::WindowHandle parent;
    plat::WindowHandle control;
    Ref<Processor> processor;
};

class StarterScreen : public ProViewContainer {
    VN_OBJ(StarterScreen)
    VN_LINKS(IProcessorView, viewList);
    plat::WindowHandle getParentWindow() override { return parent; }
    void addView(const Ref<IProcessorView>& view, bool loading) override
    {
        viewList.append(view);
        linking = true;
    }
    void removeView(const Ref<IProcessorView>& view) override { viewList.removeSupplier(view.get()); }
    std::vector<Ref<IProcessorView>> views() override
    {
        std::vector<Ref<IProcessorView>> all;
        for (IProcessorView* view : viewList)
            all.emplace_back(view);
        return all;
    }
    bool isEmpty() override { return viewList.isEmpty(); }
    int countInstances(Type*) override { return 0; }
    bool isEditable() override { return true; }
    bool needsLinking() override { return linking; }
    void clearNeedsLinking() override { linking = false; }
    Str describe() override { return Str("Starter screen"); }
    void setLayersClient(ILayersManClient*) override {}
    bool autoConnectInput(const Ref<InputPort>&) override { return false; }
    void autoConnectOutput(const Ref<OutputPort>&) override {}

    plat::WindowHandle parent;
    bool linking = false;
};

TEST(Starter, FiresOnceAtTheFirstIdlePassOfItsVisibleWorkScreen)
{
    Vandrel* manager = getVandrel();
    plat::CreateParams params;
    params.rect = {0, 0, 200, 100};
    plat::WindowHandle page = plat::createWindow(params);   // not visible yet
    params.style = plat::ws::child | plat::ws::visible;
    params.parent = page;
    params.rect = {0, 0, 80, 40};
    plat::WindowHandle control = plat::createWindow(params);
    manager->setContainerFactory([](plat::WindowHandle parent) {
        Ref<StarterScreen> screen = makeObj<StarterScreen>();
        screen->parent = parent;
        return Ref<ProViewContainer>(screen.get());
    });

    Network network;
    Ref<Processor> starter = network.add("Starter");
    Ref<Processor> flipFlop = network.add("TFlipFlop");
    Ref<Watcher> watcher = network.watch(flipFlop, "q");
    watcher->clear();
    network.connect(starter, "init", flipFlop, "clk");
    Ref<StarterView> view = makeObj<StarterView>();
    view->parent = page;
    view->control = control;
    view->processor = starter;
    manager->registerView(view, true);

    manager->onIdle();   // the page is hidden: nothing
    EXPECT_EQ(watcher->count(), 0u);
    plat::showWindow(page, plat::sw::show);
    manager->onIdle();
    EXPECT_EQ(watcher->bools(), std::vector<bool>{true});
    manager->onIdle();
    plat::showWindow(page, plat::sw::hide);
    manager->onIdle();
    plat::showWindow(page, plat::sw::show);
    manager->onIdle();
    EXPECT_EQ(watcher->count(), 1u);

    manager->unregisterView(view);
    manager->setContainerFactory(nullptr);
    manager->shutdown();
    plat::destroyWindow(page);
}

// Runs on a new thread, whose run-time generator starts from its first state.
template <class Body>
void onFreshThread(Body body)
{
    std::thread thread(body);
    thread.join();
}

TEST(Random, FirstDrawOfAThreadOnTheIntegerRangeIsTheGeneratorsFirstValue)
{
    float first = -1.0f;
    onFreshThread([&] {
        Network network;
        Ref<Processor> random = network.add("Random");
        Ref<Watcher> watcher = network.watch(random, "val");
        Network::inject(random, "range", makeObj<RangeTk>(DRange{0.0, 32767.0}));
        EXPECT_EQ(watcher->count(), 0u);
        Network::inject(random, "next", makeObj<StatelessToken>());
        ASSERT_EQ(watcher->count(), 1u);
        first = watcher->reals()[0];
    });
    EXPECT_NEAR(first, 41.0f, 0.0001f);
}

TEST(Random, ProcessorsOfOneThreadShareItsSequence)
{
    std::vector<int32_t> reference;
    onFreshThread([&] {
        for (int i = 0; i < 6; ++i)
            reference.push_back(plat::runtimeRand());
    });
    std::vector<float> drawn;
    onFreshThread([&] {
        Network network;
        Ref<Processor> first = network.add("Random");
        Ref<Processor> second = network.add("Random");
        Ref<Watcher> watcher = network.watcher();
        network.connect(first, "val", watcher, "realEvent");
        network.connect(second, "val", watcher, "realEvent");
        for (const Ref<Processor>& random : {first, second})
            Network::inject(random, "range", makeObj<RangeTk>(DRange{0.0, 32767.0}));
        for (int i = 0; i < 3; ++i)
            for (const Ref<Processor>& random : {first, second})
                Network::inject(random, "next", makeObj<StatelessToken>());
        drawn = watcher->reals();
    });
    ASSERT_EQ(drawn.size(), reference.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_NEAR(drawn[i], float(reference[i]), 0.0001f) << i;
}

TEST(Random, ValuesFollowTheRangeInForce)
{
    onFreshThread([] {
        Network network;
        Ref<Processor> random = network.add("Random");
        Ref<Watcher> watcher = network.watch(random, "val");
        network.link();   // the default range [0, 1]
        for (int i = 0; i < 50; ++i)
            Network::inject(random, "next", makeObj<StatelessToken>());
        float lowest = 1.0f, highest = 0.0f;
        for (float value : watcher->reals()) {
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 1.0f);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_LT(lowest, 0.2f);
        EXPECT_GT(highest, 0.8f);

        watcher->clear();
        Network::inject(random, "range", makeObj<RangeTk>(DRange{5.0, 5.0}));
        EXPECT_EQ(watcher->count(), 0u);
        Network::inject(random, "next", makeObj<StatelessToken>());
        Network::inject(random, "next", makeObj<StatelessToken>());
        EXPECT_EQ(watcher->reals(), (std::vector<float>{5.0f, 5.0f}));

        // Steps of 2000 / 32767 on [-1000, 1000].
        watcher->clear();
        Network::inject(random, "range", makeObj<RangeTk>(DRange{-1000.0, 1000.0}));
        for (int i = 0; i < 5; ++i)
            Network::inject(random, "next", makeObj<StatelessToken>());
        for (float value : watcher->reals()) {
            const double steps = (double(value) + 1000.0) / (2000.0 / 32767.0);
            EXPECT_NEAR(steps, std::round(steps), 0.01) << value;
        }
    });
}

} // namespace
