// The inputs an output delivers to, as its emissions read them (core/OutputPort.h): a block of
// one entry per client connection in the order they were made (the input, null once the
// connection left, and the connection's serial), published for emissions that run on any
// thread while the output's own thread adds and removes connections.
//
// A connection made joins the block's end in place; one that goes leaves an empty entry in its
// place: both in constant time. An emission reads how many entries were published when it began
// (later ones get the next emission) and each entry's input at its turn (one that left before
// its turn is skipped). When the block is full, or mostly empty entries, a new one is made of
// the entries that remain and published whole; the old one is freed once no emission reads it
// (core/Emissions.h), and an emission still reading it serves an entry only while the new block
// still lists its connection (looked up by serial: serials rise along a block). Making a block
// anew costs as many steps as connections remain, after at least as many changes: the changes
// cost constant time each, on average.
//
// One input alone is kept apart as well, so that the usual delivery reads nothing but the port:
// an emission reads it first, then the block; a change stores the block first when it leaves one
// input, the input first otherwise, so that either read gives the set before or after.
#pragma once

#include <atomic>
#include <cstdint>

namespace vn {

class Connection;
class InputPort;

class DeliveryTargets {
public:
    struct Block;

    DeliveryTargets() = default;
    ~DeliveryTargets();
    DeliveryTargets(const DeliveryTargets&) = delete;
    DeliveryTargets& operator=(const DeliveryTargets&) = delete;

    // --- the emissions' side (any thread) ---
    InputPort* sole() const { return m_sole.load(std::memory_order_acquire); }
    const Block* block() const { return m_block.load(std::memory_order_acquire); }
    // The entries of the block published when the read began.
    static uint32_t published(const Block* block);
    // The input of the block's entry at its turn: null when its connection left, or when the
    // block was replaced meanwhile by one that no longer lists it.
    InputPort* inputAt(const Block* block, uint32_t index) const;

    // --- the changes (the thread that changes the output's connections) ---
    void add(Connection* connection, InputPort* input, uint64_t serial);
    // Answers the epoch that stamps the change (what may still deliver over the connection
    // began at or before it).
    uint64_t remove(Connection* connection);

private:
    // A new block of the live entries and room for more, published; the old one retired.
    void rebuild(uint32_t room);
    void publishSole();

    std::atomic<InputPort*> m_sole{nullptr};
    std::atomic<const Block*> m_block{nullptr};
    uint32_t m_live = 0;   // entries with an input
};

} // namespace vn
