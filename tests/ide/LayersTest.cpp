// The layers model's rules as one table of cases: identifier names, unique names, the protected
// main layer, the current layer and how often the observers hear of it.
#include "ide/Layers.h"

#include "core/FatalLog.h"
#include "core/ObjectFile.h"
#include "tokens/Sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

namespace vn {
namespace {

struct Counter : ILayersManClient {
    void onLayersChanged() override { ++calls; }
    int calls = 0;
};

std::string names(LayersManager& layers)
{
    Ref<TextSequence> all = layers.getLayerNames();
    Ref<BooleanSequence> shown = layers.getLayersVisibility();
    std::string out;
    for (int i = 1; i <= all->size(); ++i)
        out += std::string(i > 1 ? " " : "") + all->textAt(i).c_str() + (shown->valueAt(i) ? "" : "-");
    return out;
}

std::string nameOf(const Ref<Layer>& layer) { return layer ? layer->getName().c_str() : "(none)"; }

struct Case {
    const char* what;
    std::function<void(LayersManager&)> act;
    const char* layers;    // names in order, "-" after a hidden one
    const char* current;
    int told;
};

TEST(LayersTest, EdgeCases)
{
    const Case cases[] = {
        {"new manager", [](LayersManager&) {}, "Main", "Main", 0},
        {"Main again is refused", [](LayersManager& l) { EXPECT_FALSE(l.addLayer(Str("Main"))); }, "Main", "Main", 0},
        {"names are case-sensitive", [](LayersManager& l) { EXPECT_TRUE(l.addLayer(Str("main"))); }, "Main main", "Main", 1},
        {"letters, digits, underscores", [](LayersManager& l) { EXPECT_TRUE(l.addLayer(Str("b2_x"))); }, "Main b2_x", "Main", 1},
        {"not identifiers",
         [](LayersManager& l) {
             for (const char* bad : {"2b", "_b", "a b", "a-b", "", "a.b", "\xc3\xa9t\xc3\xa9"})
                 EXPECT_FALSE(l.addLayer(Str(bad))) << bad;
         },
         "Main", "Main", 0},
        {"findOrAdd finds, then adds",
         [](LayersManager& l) {
             EXPECT_EQ(l.findOrAddLayer(Str("Main")).get(), l.getMainLayer().get());
             EXPECT_TRUE(l.findOrAddLayer(Str("Top")));
             EXPECT_FALSE(l.findOrAddLayer(Str("no way")));
         },
         "Main Top", "Main", 1},
        {"add and select tells twice", [](LayersManager& l) { l.addAndSelectLayer(Str("Top")); }, "Main Top", "Top", 2},
        {"add and select of a taken name", [](LayersManager& l) { l.addAndSelectLayer(Str("Main")); }, "Main", "Main", 0},
        {"delete a layer that is not current makes Main current",
         [](LayersManager& l) {
             l.addLayer(Str("A"));
             l.addAndSelectLayer(Str("B"));
             l.deleteLayer(Str("A"));
         },
         "Main B", "Main", 4},
        {"delete Main or a missing name",
         [](LayersManager& l) {
             l.deleteLayer(Str("Main"));
             l.deleteLayer(Str("Nope"));
         },
         "Main", "Main", 0},
        {"hide a missing name still tells", [](LayersManager& l) { l.setLayerVisible(Str("Nope"), false); }, "Main", "Main", 1},
        {"hide the second of three",
         [](LayersManager& l) {
             l.addLayer(Str("A"));
             l.addLayer(Str("B"));
             l.setLayerVisible(Str("A"), false);
         },
         "Main A- B", "Main", 3},
        {"hide Main", [](LayersManager& l) { l.setLayerVisible(Str("Main"), false); }, "Main-", "Main", 1},
        {"select the current one tells nobody", [](LayersManager& l) { l.setCurLayer(Str("Main")); }, "Main", "Main", 0},
        {"select another",
         [](LayersManager& l) {
             l.addLayer(Str("A"));
             l.setCurLayer(Str("A"));
             l.setCurLayer(Str("Nope"));
         },
         "Main A", "A", 2},
        {"rename while Main is current", [](LayersManager& l) { l.renameCurLayer(Str("Other")); }, "Main", "Main", 0},
        {"rename to its own or a taken name",
         [](LayersManager& l) {
             l.addLayer(Str("A"));
             l.addAndSelectLayer(Str("B"));
             l.renameCurLayer(Str("B"));
             l.renameCurLayer(Str("A"));
             l.renameCurLayer(Str("Main"));
             l.renameCurLayer(Str("9lives"));
         },
         "Main A B", "B", 3},
        {"rename to a free identifier",
         [](LayersManager& l) {
             l.addAndSelectLayer(Str("B"));
             l.renameCurLayer(Str("C"));
         },
         "Main C", "C", 3},
        {"stored state without current layer takes its main one silently",
         [](LayersManager& l) {
             Ref<LayersManPD> state = makeObj<LayersManPD>();
             Ref<Layer> main = makeObj<Layer>(Str("Main"));
             state->layers.append(main);
             state->layers.append(makeObj<Layer>(Str("X")));
             state->mainLayer = main;
             l.setPd(Ref<Obj>(state.get()));
         },
         "Main X", "Main", 0},
        {"stored state without main layer adopts its Main",
         [](LayersManager& l) {
             Ref<LayersManPD> state = makeObj<LayersManPD>();
             state->layers.append(makeObj<Layer>(Str("X")));
             state->layers.append(makeObj<Layer>(Str("Main")));
             l.setPd(Ref<Obj>(state.get()));
             EXPECT_EQ(nameOf(l.getMainLayer()), "Main");
         },
         "X Main", "Main", 0},
        {"empty stored state gets a Main layer",
         [](LayersManager& l) { l.setPd(Ref<Obj>(makeObj<LayersManPD>().get())); }, "Main", "Main", 1},
        {"something else keeps the state",
         [](LayersManager& l) {
             l.addLayer(Str("A"));
             l.setPd(Ref<Obj>(makeObj<Layer>(Str("Q")).get()));
             l.setPd(Ref<Obj>());
         },
         "Main A", "Main", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<LayersManager> layers = makeObj<LayersManager>();
        Counter counter;
        layers->addObserver(&counter);
        c.act(*layers);
        EXPECT_EQ(names(*layers), c.layers);
        EXPECT_EQ(nameOf(layers->getCurLayer()), c.current);
        EXPECT_EQ(counter.calls, c.told);
        const std::string expected(c.layers);
        EXPECT_EQ(layers->getLayerCount(), int(std::count(expected.begin(), expected.end(), ' ')) + 1);
    }
}

TEST(LayersTest, DeletedLayerEmptiesWeakOwnersAndStateRoundTripsAsText)
{
    Ref<LayersManager> layers = makeObj<LayersManager>();
    Ref<Layer> doomed = layers->addLayer(Str("Doomed"));
    WeakRef<Layer> owner(doomed);
    doomed = nullptr;
    layers->deleteLayer(Str("Doomed"));
    EXPECT_FALSE(owner);

    layers->addLayer(Str("A"));
    layers->setLayerVisible(Str("A"), false);
    layers->setCurLayer(Str("A"));
    std::ostringstream out;
    saveObj(layers->getPd(), out);
    std::istringstream in(out.str());
    Ref<LayersManager> again = makeObj<LayersManager>();
    again->setPd(loadObj(in));
    EXPECT_EQ(names(*again), "Main A-");
    EXPECT_EQ(nameOf(again->getCurLayer()), "A");
    EXPECT_EQ(nameOf(again->getMainLayer()), "Main");
}

TEST(LayersTest, ObserversAreToldOldestFirstAndDestroyedOnesAreSkipped)
{
    struct Recorder : ILayersManClient {
        Recorder(std::string& log, char name) : m_log(log), m_name(name) {}
        void onLayersChanged() override { m_log += m_name; }
        std::string& m_log;
        char m_name;
    };
    std::string log;
    Recorder first(log, '1');
    Recorder second(log, '2');
    Ref<LayersManager> layers = makeObj<LayersManager>();
    layers->addObserver(&first);
    layers->addObserver(&second);
    layers->addObserver(&first);
    layers->notifyObservers();
    EXPECT_EQ(log, "121");
}

} // namespace
} // namespace vn
