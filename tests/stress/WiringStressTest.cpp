// Wires changed while workers emit. Eight sources, each emitting on a thread of its own about
// once a millisecond (as a worker that emits through an output does; the engine's clocks hand
// their ticks to the user-interface thread instead), drive a network each: a stamp numbers the ticks and emits the numbers to a chain
// of relays and to relays beside it, and the chain's end fans out again. Meanwhile the test's
// thread, in the part of the user-interface thread, adds and removes wires and destroys and
// replaces relays 10,000 times; one change in 10 is made while a relay's handler holds a tick
// half-way (the worker waits there until the change has begun): the relay itself, its parent or
// a child is replaced, its input wire cut, a wire at its output added or removed. A destruction
// waits for the emission that may still reach what it destroys; so the held worker goes on as
// soon as the change has cut or made its first wire (the output's observer hears of it).
//
// Every change and every emission is stamped from one counter, so that the test knows
// afterwards which wires were present for the whole of an emission: every relay reached through
// such wires got that number exactly once, every other relay at most once. A watchdog ends the
// program when anything hangs; ThreadSanitizer runs it with the other threaded tests.
#include "StressSupport.h"

#include "core/Connection.h"
#include "core/Emissions.h"
#include "core/InputManager.h"
#include "core/StdProcessor.h"
#include "core/Type.h"
#include "platform/sys/Clock.h"
#include "tokens/BasicTokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace vn;

// The one counter that orders changes and emissions.
std::atomic<uint64_t> s_moments{0};
constexpr uint64_t stillPresent = std::numeric_limits<uint64_t>::max();

// A relay's handler pauses when the test's thread asks: armed, then holding (the worker waits),
// released once the change has begun, idle again once the worker went on.
enum Pause : int { idle, armed, holding, released };

// Where a relay stands in its clock's network; the relays that replace one another there share
// it. Written by that clock's worker only.
struct Position {
    std::vector<uint8_t> receipts;   // per tick number
    std::atomic<int> pause{idle};
};

// Passes the numbers on.
class WiringRelay : public StdProcessor {
    VN_OBJ(WiringRelay)
    VN_EV_INPUT(in);
    VN_EV_OUTPUT(out);

    explicit WiringRelay(Position* position = nullptr) : m_position(position)
    {
        declareInput<&WiringRelay::onNumber>(in, "IntegerToken");
        declareOutput(out, "IntegerToken");
    }
    void onNumber(Ref<IntegerToken> token)
    {
        const auto number = static_cast<size_t>(token->value());
        std::vector<uint8_t>& receipts = m_position->receipts;
        if (number >= receipts.size())
            receipts.resize(number * 2 + 64);
        ++receipts[number];
        if (m_position->pause.load(std::memory_order_acquire) == armed) {
            m_position->pause.store(holding, std::memory_order_release);
            while (m_position->pause.load(std::memory_order_acquire) != released)
                std::this_thread::yield();
            m_position->pause.store(idle, std::memory_order_release);
        }
        out->emit(token);
    }

private:
    Position* m_position;
};

// Numbers the ticks (0, 1, ...) and emits each number, between two moments.
// The source: emits a signal on its thread about once a millisecond, from begin to end.
class WiringBeat : public StdProcessor {
    VN_OBJ(WiringBeat)
    VN_EV_OUTPUT(tick);

    WiringBeat() { declareOutput(tick, "StatelessToken"); }
    ~WiringBeat() override { end(); }
    void begin()
    {
        m_thread = std::thread([this] {
            while (!m_ended.load()) {
                tick->emit(makeObj<StatelessToken>());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void end()
    {
        m_ended = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

class WiringStamp : public StdProcessor {
    VN_OBJ(WiringStamp)
    VN_EV_INPUT(tick);
    VN_EV_OUTPUT(out);

    WiringStamp()
    {
        declareInput<&WiringStamp::onTick>(tick, "StatelessToken");
        declareOutput(out, "IntegerToken");
    }
    void onTick()
    {
        const auto number = static_cast<int32_t>(spans.size());
        spans.push_back({s_moments.fetch_add(1), 0});
        out->emit(makeObj<IntTk>(number));
        spans.back().end = s_moments.fetch_add(1);
        emitted.fetch_add(1, std::memory_order_release);
    }

    struct Span {
        uint64_t begin;
        uint64_t end;
    };
    std::vector<Span> spans;   // per tick number; written by the clock's worker only
    std::atomic<int> emitted{0};
};

// Each relay's parent (-1: the stamp): relays 0-3 are a chain from the stamp, 4-6 hang on the
// stamp beside it, 7-9 on the chain's end.
constexpr int relayCount = 10;
constexpr std::array<int, relayCount> parentOf = {-1, 0, 1, 2, -1, -1, -1, 3, 3, 3};

// Lets a held handler go on: told by every output of a network when a wire comes or goes.
class PauseRelease : public IOutputManager {
public:
    void watch(std::array<Position, relayCount>& positions) { m_positions = &positions; }
    void clientConnected(const Ref<OutputPort>&) override { release(); }
    void clientDisconnected(const Ref<OutputPort>&) override { release(); }
    void release()
    {
        for (Position& position : *m_positions) {
            int expected = holding;
            position.pause.compare_exchange_strong(expected, released, std::memory_order_acq_rel);
        }
    }

private:
    std::array<Position, relayCount>* m_positions = nullptr;
};


// The moments from which and until which a wire was present.
struct Presence {
    uint64_t from;
    uint64_t until;
};

struct Network {
    Network()
    {
        release.watch(positions);
        stamp = makeObj<WiringStamp>();
        stamp->out->setObserver(&release);
        for (int relay = 0; relay < relayCount; ++relay)
            placeRelay(relay);
    }
    void placeRelay(int relay)
    {
        relays[relay] = makeObj<WiringRelay>(&positions[relay]);
        relays[relay]->out->setObserver(&release);
    }

    std::array<Position, relayCount> positions;
    PauseRelease release;
    Ref<WiringBeat> clock;
    Ref<WiringStamp> stamp;
    std::array<Ref<WiringRelay>, relayCount> relays;
    std::array<std::vector<Presence>, relayCount> wires;   // the wire into each relay, every time

    bool wired(int relay) const { return !wires[relay].empty() && wires[relay].back().until == stillPresent; }
    bool pathWired(int relay) const
    {
        for (int at = relay; at >= 0; at = parentOf[at])
            if (!wired(at))
                return false;
        return true;
    }
    Ref<OutputPort> supplierOf(int relay) const
    {
        const int parent = parentOf[relay];
        return Ref<OutputPort>(parent < 0 ? static_cast<OutputPort*>(stamp->out.get()) : relays[parent]->out.get());
    }
    // Whether the wire into the relay was present for the whole span.
    bool presentThroughout(int relay, const WiringStamp::Span& span) const
    {
        const std::vector<Presence>& times = wires[relay];
        auto after = std::upper_bound(times.begin(), times.end(), span.begin,
                                      [](uint64_t moment, const Presence& presence) { return moment < presence.from; });
        return after != times.begin() && std::prev(after)->until > span.end;
    }
};

// Changes the networks as a person editing them on a work screen would.
class Editor {
public:
    void connectWire(Network& network, int relay)
    {
        ASSERT_TRUE(connectPorts(network.supplierOf(relay), Ref<InputPort>(network.relays[relay]->in.get())));
        network.wires[relay].push_back({s_moments.fetch_add(1), stillPresent});
    }
    void cutWire(Network& network, int relay)
    {
        network.wires[relay].back().until = s_moments.fetch_add(1);
        network.relays[relay]->in->disconnectAll();
    }
    void toggleWire(Network& network, int relay)
    {
        if (network.wired(relay))
            cutWire(network, relay);
        else
            connectWire(network, relay);
    }
    // Destroyed one of three ways (explicitly, by the collector, unplugged first), then a new
    // relay takes its place and its wires.
    void replaceRelay(Network& network, int relay)
    {
        std::vector<int> rewire;
        for (int other = 0; other < relayCount; ++other)
            if ((other == relay || parentOf[other] == relay) && network.wired(other)) {
                network.wires[other].back().until = s_moments.fetch_add(1);
                rewire.push_back(other);
            }
        Ref<WiringRelay>& held = network.relays[relay];
        switch (m_replacements++ % 3) {
        case 0:
            held.destroySupplier();
            break;
        case 1:
            break;
        case 2:
            held->unplug();
            break;
        }
        network.placeRelay(relay);
        for (int other : rewire)
            connectWire(network, other);
    }
    void wirePath(Network& network, int relay)
    {
        for (int at = relay; at >= 0; at = parentOf[at])
            if (!network.wired(at))
                connectWire(network, at);
    }

    int replacements() const { return m_replacements; }

private:
    int m_replacements = 0;
};

int liveInstances(const char* typeName) { return findType(typeName)->instanceCount(); }

void waitForEmissions(const std::vector<std::unique_ptr<Network>>& networks, int more)
{
    std::vector<int> targets;
    for (const auto& network : networks)
        targets.push_back(network->stamp->emitted.load(std::memory_order_acquire) + more);
    for (size_t i = 0; i < networks.size(); ++i)
        stress::waitFor([&] { return networks[i]->stamp->emitted.load(std::memory_order_acquire) >= targets[i]; });
}

TEST(WiringStress, WiresAndRelaysChangedTenThousandTimesWhileEightClocksEmit)
{
    constexpr int clockCount = 8;
    constexpr int changeCount = 10000;
    constexpr int pausedEvery = 10;
    stress::Watchdog watchdog(std::chrono::seconds(250));   // below the test time-out of the run script
    plat::TestClock::enable(0);

    std::vector<std::unique_ptr<Network>> networks;
    for (int i = 0; i < clockCount; ++i)
        networks.push_back(std::make_unique<Network>());
    Editor editor;
    for (auto& network : networks)
        for (int relay = 0; relay < relayCount; ++relay)
            editor.connectWire(*network, relay);
    // The clocks last: every number emitted before the first change reaches every relay.
    for (auto& network : networks) {
        network->clock = makeObj<WiringBeat>();
        ASSERT_TRUE(connectPorts(Ref<OutputPort>(network->clock->tick.get()), Ref<InputPort>(network->stamp->tick.get())));
        network->clock->begin();
    }
    watchdog.phase("ticking before the changes");
    waitForEmissions(networks, 50);

    watchdog.phase("changing the wiring");
    std::mt19937 random(20261215);
    std::array<int, 5> pausedKinds{};
    std::vector<std::vector<uint64_t>> changeMoments(clockCount);
    for (int change = 0; change < changeCount; ++change) {
        Network& network = *networks[change % clockCount];
        std::vector<uint64_t>& moments = changeMoments[change % clockCount];
        if (change % pausedEvery != 0) {
            moments.push_back(s_moments.fetch_add(1));
            const int relay = int(random() % relayCount);
            if (random() % 2)
                editor.toggleWire(network, relay);
            else
                editor.replaceRelay(network, relay);
            continue;
        }
        // Held half-way: the kinds in turn, each on a relay it applies to.
        const int kind = (change / pausedEvery) % int(pausedKinds.size());
        static constexpr std::array<int, 4> withParent = {1, 2, 3, 7};
        static constexpr std::array<int, 4> withChildren = {0, 1, 2, 3};
        int relay = int(random() % relayCount);
        if (kind == 1)
            relay = withParent[random() % withParent.size()];
        else if (kind == 2 || kind == 4)
            relay = withChildren[random() % withChildren.size()];
        editor.wirePath(network, relay);
        Position& position = network.positions[relay];
        position.pause.store(armed, std::memory_order_release);
        stress::waitFor([&] { return position.pause.load(std::memory_order_acquire) == holding; });
        moments.push_back(s_moments.fetch_add(1));
        std::vector<int> children;
        for (int other = 0; other < relayCount; ++other)
            if (parentOf[other] == relay)
                children.push_back(other);
        switch (kind) {
        case 0:   // the relay whose handler runs
            editor.replaceRelay(network, relay);
            break;
        case 1:   // the emitter that called it
            editor.replaceRelay(network, parentOf[relay]);
            break;
        case 2:   // a relay it is about to emit to
            editor.replaceRelay(network, children[random() % children.size()]);
            break;
        case 3:   // the wire it was reached through
            editor.cutWire(network, relay);
            break;
        case 4:   // a wire at its output
            editor.toggleWire(network, children[random() % children.size()]);
            break;
        }
        ++pausedKinds[kind];
        network.release.release();
        stress::waitFor([&] { return position.pause.load(std::memory_order_acquire) == idle; });
    }

    watchdog.phase("ticking after the changes");
    for (auto& network : networks)
        for (int relay = 0; relay < relayCount; ++relay)
            editor.wirePath(*network, relay);
    waitForEmissions(networks, 50);

    watchdog.phase("stopping the clocks");
    for (auto& network : networks) {
        network->clock->end();
        network->clock.destroySupplier();
    }
    emissions::finishDeferred(emissions::Wait::yes);

    watchdog.phase("checking");
    int64_t required = 0;
    int64_t failures = 0;
    int64_t emissions = 0;
    int overlapping = 0;   // changes begun while an emission of their network ran
    for (int i = 0; i < clockCount; ++i) {
        const Network& network = *networks[i];
        const std::vector<WiringStamp::Span>& spans = network.stamp->spans;
        emissions += int64_t(spans.size());
        for (uint64_t moment : changeMoments[i]) {
            auto after = std::upper_bound(spans.begin(), spans.end(), moment,
                                          [](uint64_t at, const WiringStamp::Span& span) { return at < span.begin; });
            overlapping += after != spans.begin() && std::prev(after)->end > moment;
        }
        for (int relay = 0; relay < relayCount; ++relay) {
            const std::vector<uint8_t>& receipts = network.positions[relay].receipts;
            for (size_t number = 0; number < spans.size(); ++number) {
                bool throughout = true;
                for (int at = relay; at >= 0 && throughout; at = parentOf[at])
                    throughout = network.presentThroughout(at, spans[number]);
                const int got = number < receipts.size() ? receipts[number] : 0;
                required += throughout;
                if (got > 1 || (throughout && got != 1)) {
                    if (++failures <= 10)
                        ADD_FAILURE() << "clock " << i << " relay " << relay << " number " << number << ": got it "
                                      << got << " times, present throughout: " << throughout;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    std::printf("%lld emissions, %lld deliveries over wires present throughout, %d of %d changes begun "
                "while an emission of their network ran\n",
                static_cast<long long>(emissions), static_cast<long long>(required), overlapping, changeCount);
    // The 50 numbers before the first change and after the last reach every relay.
    EXPECT_GE(required, int64_t(clockCount) * relayCount * 100);
    for (int kind = 0; kind < int(pausedKinds.size()); ++kind)
        EXPECT_GT(pausedKinds[kind], 0) << "change kind " << kind << " made while a handler held a tick";
    EXPECT_GT(editor.replacements(), changeCount / 4);

    // Nothing left behind: every relay replaced was destroyed, deferred or not.
    networks.clear();
    emissions::finishDeferred(emissions::Wait::yes);
    EXPECT_EQ(liveInstances("WiringRelay"), 0);
    EXPECT_EQ(liveInstances("WiringStamp"), 0);
    EXPECT_FALSE(emissions::hasDeferred());
    plat::TestClock::disable();
}

} // namespace
