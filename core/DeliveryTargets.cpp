#include "core/DeliveryTargets.h"

#include "core/Connection.h"
#include "core/Emissions.h"

#include <algorithm>
#include <new>

namespace vn {

// The entries: each connection's input (null once it left), its serial and, for the changes
// alone, the connection itself; `count` of them published, in the order they were made.
struct alignas(uint64_t) DeliveryTargets::Block {
    uint32_t capacity;
    std::atomic<uint32_t> count{0};

    std::atomic<InputPort*>* inputs() { return reinterpret_cast<std::atomic<InputPort*>*>(this + 1); }
    const std::atomic<InputPort*>* inputs() const { return reinterpret_cast<const std::atomic<InputPort*>*>(this + 1); }
    uint64_t* serials() { return reinterpret_cast<uint64_t*>(inputs() + capacity); }
    const uint64_t* serials() const { return reinterpret_cast<const uint64_t*>(inputs() + capacity); }
    Connection** connections() { return reinterpret_cast<Connection**>(serials() + capacity); }

    // The input of the entry of that serial; null when none lists it or its connection left.
    InputPort* inputOf(uint64_t serial) const
    {
        const uint32_t n = count.load(std::memory_order_acquire);
        const uint64_t* found = std::lower_bound(serials(), serials() + n, serial);
        return found != serials() + n && *found == serial ? inputs()[found - serials()].load(std::memory_order_acquire)
                                                          : nullptr;
    }

    static Block* make(uint32_t capacity)
    {
        static_assert(sizeof(Block) % alignof(uint64_t) == 0);
        void* memory = ::operator new(sizeof(Block) + capacity * (sizeof(std::atomic<InputPort*>) + sizeof(uint64_t) +
                                                                  sizeof(Connection*)));
        Block* block = new (memory) Block;
        block->capacity = capacity;
        for (uint32_t i = 0; i < capacity; ++i)
            new (block->inputs() + i) std::atomic<InputPort*>(nullptr);
        return block;
    }
    static void free(void* memory) { ::operator delete(memory); }
};

namespace {

// The fewest entries a block is made with.
constexpr uint32_t smallestBlock = 4;

} // namespace

DeliveryTargets::~DeliveryTargets()
{
    // A port deleted without its connections destroyed may still hold a block.
    if (const Block* block = m_block.load(std::memory_order_relaxed))
        emissions::retire(const_cast<Block*>(block), &Block::free, emissions::advance());
}

uint32_t DeliveryTargets::published(const Block* block) { return block->count.load(std::memory_order_acquire); }

InputPort* DeliveryTargets::inputAt(const Block* block, uint32_t index) const
{
    const Block* now = m_block.load(std::memory_order_acquire);
    if (now == block) [[likely]]
        return block->inputs()[index].load(std::memory_order_acquire);
    return now ? now->inputOf(block->serials()[index]) : nullptr;
}

void DeliveryTargets::rebuild(uint32_t room)
{
    Block* old = const_cast<Block*>(m_block.load(std::memory_order_relaxed));
    Block* fresh = Block::make(std::max(smallestBlock, 2 * (m_live + room)));
    uint32_t n = 0;
    if (old)
        for (uint32_t i = 0, count = old->count.load(std::memory_order_relaxed); i < count; ++i)
            if (InputPort* input = old->inputs()[i].load(std::memory_order_relaxed)) {
                fresh->inputs()[n].store(input, std::memory_order_relaxed);
                fresh->serials()[n] = old->serials()[i];
                fresh->connections()[n] = old->connections()[i];
                fresh->connections()[n]->m_targetSlot = n;
                ++n;
            }
    fresh->count.store(n, std::memory_order_relaxed);
    m_block.store(fresh, std::memory_order_release);
    if (old)
        emissions::retire(old, &Block::free, emissions::advance());
}

void DeliveryTargets::add(Connection* connection, InputPort* input, uint64_t serial)
{
    // One input alone after the change: the block first, then the input; otherwise the input
    // first (no longer alone), then the block.
    if (m_live + 1 != 1)
        m_sole.store(nullptr, std::memory_order_release);
    Block* block = const_cast<Block*>(m_block.load(std::memory_order_relaxed));
    if (!block || block->count.load(std::memory_order_relaxed) == block->capacity) {
        rebuild(1);
        block = const_cast<Block*>(m_block.load(std::memory_order_relaxed));
    }
    const uint32_t slot = block->count.load(std::memory_order_relaxed);
    block->inputs()[slot].store(input, std::memory_order_relaxed);
    block->serials()[slot] = serial;
    block->connections()[slot] = connection;
    connection->m_targetSlot = slot;
    block->count.store(slot + 1, std::memory_order_release);
    if (++m_live == 1)
        m_sole.store(input, std::memory_order_release);
}

uint64_t DeliveryTargets::remove(Connection* connection)
{
    Block* block = const_cast<Block*>(m_block.load(std::memory_order_relaxed));
    const uint32_t slot = connection->m_targetSlot;
    if (!block || slot >= block->count.load(std::memory_order_relaxed) || block->connections()[slot] != connection)
        return emissions::advance();   // never listed
    --m_live;
    if (m_live != 1)
        m_sole.store(nullptr, std::memory_order_release);
    block->inputs()[slot].store(nullptr, std::memory_order_release);
    block->connections()[slot] = nullptr;
    // Mostly empty entries: a block of those that remain.
    const uint32_t count = block->count.load(std::memory_order_relaxed);
    if (count > smallestBlock && count - m_live > m_live)
        rebuild(0);
    if (m_live == 1)
        publishSole();
    return emissions::advance();
}

void DeliveryTargets::publishSole()
{
    const Block* block = m_block.load(std::memory_order_relaxed);
    for (uint32_t i = 0, count = block->count.load(std::memory_order_relaxed); i < count; ++i)
        if (InputPort* input = block->inputs()[i].load(std::memory_order_relaxed)) {
            m_sole.store(input, std::memory_order_release);
            return;
        }
}

} // namespace vn
