#include "core/Collection.h"

#include "core/Attribute.h"
#include "core/Emissions.h"
#include "core/FatalLog.h"
#include "core/Type.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>

namespace vn {

// ---------------------------------------------------------------------------------------------
// Tag allocator: hands each walk a bit of the objects' mark words. Bit 0 belongs to the
// collector, whose walks are serialised by its own lock and never nest.

namespace {

constexpr uint32_t collectorBit = 1u;

struct TagAllocator {
    std::mutex lock;
    uint32_t usedBits = collectorBit;
    std::array<VisitMarks*, 32> walks{};
    std::vector<VisitMarks*> fallbackWalks;   // counted in Obj::s_marksAsideWalks
};

TagAllocator& tagAllocator()
{
    static TagAllocator* const s_allocator = new TagAllocator();
    return *s_allocator;
}

int bitIndex(uint32_t bit) { return __builtin_ctz(bit); }

} // namespace

VisitMarks::VisitMarks()
{
    TagAllocator& allocator = tagAllocator();
    std::lock_guard<std::mutex> lock(allocator.lock);
    uint32_t freeBits = ~allocator.usedBits;
    if (freeBits) {
        m_bit = freeBits & (~freeBits + 1);
        allocator.usedBits |= m_bit;
        allocator.walks[bitIndex(m_bit)] = this;
    } else {
        allocator.fallbackWalks.push_back(this);
        Obj::s_marksAsideWalks.fetch_add(1);
    }
}

VisitMarks::~VisitMarks()
{
    TagAllocator& allocator = tagAllocator();
    std::lock_guard<std::mutex> lock(allocator.lock);
    if (m_bit) {
        for (Obj* object : m_marked)
            object->m_marks.fetch_and(~m_bit, std::memory_order_relaxed);
        allocator.usedBits &= ~m_bit;
        allocator.walks[bitIndex(m_bit)] = nullptr;
    } else {
        auto& walks = allocator.fallbackWalks;
        walks.erase(std::remove(walks.begin(), walks.end(), this), walks.end());
        Obj::s_marksAsideWalks.fetch_sub(1);
    }
}

bool VisitMarks::mark(Obj* object)
{
    if (!m_bit)
        return m_fallback.insert(object).second;
    if (object->m_marks.fetch_or(m_bit, std::memory_order_relaxed) & m_bit)
        return false;
    m_marked.push_back(object);
    return true;
}

bool VisitMarks::isMarked(const Obj* object) const
{
    if (!m_bit)
        return m_fallback.count(object) != 0;
    return (object->m_marks.load(std::memory_order_relaxed) & m_bit) != 0;
}

void VisitMarks::forgetMarked(Obj* object)
{
    static_assert(collectorBit == 1u, "VisitMarks::forget leaves out the collector's bit 0");
    uint32_t bits = object->m_marks.load(std::memory_order_relaxed) & ~collectorBit;
    TagAllocator& allocator = tagAllocator();
    std::lock_guard<std::mutex> lock(allocator.lock);
    for (; bits; bits &= bits - 1) {
        if (VisitMarks* walk = allocator.walks[bitIndex(bits & (~bits + 1))]) {
            auto& marked = walk->m_marked;
            marked.erase(std::remove(marked.begin(), marked.end(), object), marked.end());
        }
    }
    for (VisitMarks* walk : allocator.fallbackWalks)
        walk->m_fallback.erase(object);
}

GraphVisitor::~GraphVisitor() = default;

void visitClients(Obj* object, GraphVisitor& visitor)
{
    if (!object)
        return;
    VisitMarks marks;
    // Oldest first: read backwards, the ring gives its roots (no owner) and then the other
    // references oldest first (Obj::clientRing). The owners are gathered first, so a visitor may
    // change the rings.
    std::vector<WeakRef<Obj>> owners;
    DRNode& ring = object->clientRing();
    for (DRNode* node = ring.prev(); node != &ring; node = node->prev())
        if (Obj* owner = Reference::fromRingNode(node)->attributeOwner())
            if (marks.mark(owner))
                owners.emplace_back(owner);
    for (const WeakRef<Obj>& owner : owners)
        if (Obj* live = owner.get())
            visitor.visit(live);
}

void visitSuppliers(Obj* object, GraphVisitor& visitor)
{
    if (!object)
        return;
    VisitMarks marks;
    std::vector<WeakRef<Obj>> suppliers;
    auto take = [&](Obj* supplier) {
        if (supplier && marks.mark(supplier))
            suppliers.emplace_back(supplier);
    };
    forEachAttribute<ReferencedAttribute>(object->referencedAttributes(), [&](ReferencedAttribute* attribute) {
        if (MultipleRefAttrib* list = attribute->asList()) {
            for (ElementSupplier* element = list->firstElement(); element; element = element->nextElement())
                take(element->getSupplierObj());
        } else {
            take(attribute->asSingle()->getSupplierObj());
        }
    });
    for (const WeakRef<Obj>& supplier : suppliers)
        if (Obj* live = supplier.get())
            visitor.visit(live);
}

// ---------------------------------------------------------------------------------------------
// Collection. One process-wide lock covers the reachability walks, the objects' life states and
// the collector's own work on the rings (emptying an object's client references, clearing its
// reference attributes); it never covers code of the objects themselves. beforeDestroy and the
// destructors run after the lock is let go, on the thread that let go of the object, so a
// destruction may wait for another thread that is collecting at that moment (a processor
// stopping its worker, whose tick is letting a token go).
//
// Destructions set off while another one runs on a thread are queued for that thread and run by
// its outermost one, last queued first, so tearing down a long chain needs no call depth. Each
// thread has its own queue: other threads collect and destroy meanwhile.
//
// Leaves (objects without reference attributes, value tokens above all) take none of this: no
// walk can pass through them and their destruction sets off no clearing, so the thread that let
// go of the last keeping reference destroys one at once, without the lock or its queue. Only a
// leaf let go while some destruction clears rings under the lock waits in the queue.

namespace {

// Destructions emptying rings under the collector's lock, on any thread.
std::atomic<int> s_clearing{0};

} // namespace

class Collector {
public:
    // A keeping reference let go of the object. The usual end of a value token is decided here
    // without the collector itself: an ended, live leaf that no reference refers to any more,
    // while no destruction clears rings.
    static void release(Obj* object)
    {
        if (object->m_tag != -1 && object->m_life == Obj::Life::Live && !object->m_clients.isLinked()
            && !object->m_referencedAttributes.isLinked() && s_clearing.load(std::memory_order_relaxed) == 0) {
            destroyLeaf(object);
            return;
        }
        instance().collect(object);
    }

    static Collector& instance()
    {
        static Collector* const s_collector = new Collector();
        return *s_collector;
    }

    // Out of line, so that release's usual path keeps a small frame.
    [[gnu::noinline]] void collect(Obj* object)
    {
        if (object->m_tag == -1 || object->m_life != Obj::Life::Live)
            return;
        // An object without reference attributes (a token, a leaf) holds nothing and so can be
        // part of no cycle: it lives exactly as long as a keeping reference holds it, a root or
        // a link (an owner found unreachable, or being destroyed, lets go of it as it clears
        // its links, and that release checks again). Nothing to walk. A root among the clients
        // keeps any object: the usual case, decided without the lock.
        const bool leaf = !object->m_referencedAttributes.isLinked();
        if (Reference::keptByClients(object))
            return;
        if (leaf && s_clearing.load(std::memory_order_relaxed) == 0) {
            destroyLeaf(object);
            return;
        }
        std::optional<Queue> exiting;
        Queue& queue = threadQueue(exiting);
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            // A leaf let go while the collector empties rings under its lock (maybe on this very
            // thread) waits in the queue, so that its destruction runs outside the lock.
            if (object->m_life != Obj::Life::Live || (!leaf && isReachable(object)))
                return;
            object->m_life = Obj::Life::Doomed;
            queue.pending.push_back(object);
        }
        if (queue.depth == 0)
            drainAndFinish(queue);
    }

    void destroy(Obj* object)
    {
        std::optional<Queue> exiting;
        Queue& queue = threadQueue(exiting);
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            // Dying: its destruction runs already (on this thread, or on another one).
            if (object->m_life == Obj::Life::Dying || object->m_life == Obj::Life::Destroyed)
                return;
            if (object->m_life == Obj::Life::Doomed)
                unqueueLocked(object);
            object->m_life = Obj::Life::Dying;
        }
        ++queue.depth;
        destroyNow(object);
        --queue.depth;
        if (queue.depth == 0)
            drainAndFinish(queue);
    }

    // The end of a destruction that waited for emissions (emissions::defer).
    static void finishDeferred(void* deferred)
    {
        Collector& collector = instance();
        std::optional<Queue> exiting;
        Queue& queue = threadQueue(exiting);
        ++queue.depth;
        collector.finish(static_cast<Obj*>(deferred));
        --queue.depth;
        if (queue.depth == 0)
            collector.drain(queue);
    }

    bool reachable(Obj* object)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        if (object->m_tag == -1)
            return true;
        return object->m_life == Obj::Life::Live && isReachable(object);
    }

    void unqueue(Obj* object)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        unqueueLocked(object);
    }

private:
    // The objects a thread found unreachable, waiting for its outermost destruction.
    struct Queue {
        Queue() { Collector::instance().enrol(this); }
        ~Queue() { Collector::instance().leave(this); }
        std::vector<Obj*> pending;
        int depth = 0;   // destructions running on the thread
    };

    // This thread's queue; while the thread ends, after its queue went (objects let go by other
    // thread-local storage), a queue of the call's own, made in `exiting`.
    static Queue& threadQueue(std::optional<Queue>& exiting)
    {
        thread_local bool t_queueGone = false;   // trivially destructible: outlives the holder
        struct Holder {
            ~Holder() { t_queueGone = true; }
            Queue queue;
        };
        if (t_queueGone)
            return exiting.emplace();
        thread_local Holder t_holder;
        return t_holder.queue;
    }

    void enrol(Queue* queue)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_queues.push_back(queue);
    }

    void leave(Queue* queue)
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        m_queues.erase(std::remove(m_queues.begin(), m_queues.end(), queue), m_queues.end());
    }

    // A doomed object leaves the queue that holds it: usually this thread's, rarely another's.
    void unqueueLocked(Obj* object)
    {
        for (Queue* queue : m_queues) {
            auto found = std::find(queue->pending.rbegin(), queue->pending.rend(), object);
            if (found != queue->pending.rend()) {
                queue->pending.erase(std::next(found).base());
                return;
            }
        }
    }

    // Whether a chain of keeping references from a root reaches the object, walking client
    // rings backwards from it, depth first: an object a root holds ends the walk as soon as it is
    // met (its ring's last client), and the walk goes on from the first live owner it meets
    // before reading the rest of the ring, so an object that thousands of others link to (a
    // layer, linked by each of its views; an output, by each of its connections) is found
    // reachable through the first of them that a root holds, without reading all their links
    // each time one lets go.
    bool isReachable(Obj* object)
    {
        m_walks.fetch_add(1, std::memory_order_relaxed);
        if (Reference::hasRoot(object))
            return true;
        m_marked.clear();
        m_stack.clear();
        m_positions.clear();
        mark(object);
        m_stack.push_back(object);
        m_positions.push_back(object->m_clients.next());
        bool reachable = false;
        while (!m_stack.empty() && !reachable) {
            DRNode& ring = m_stack.back()->m_clients;
            DRNode* node = m_positions.back();
            if (node == &ring) {
                m_stack.pop_back();
                m_positions.pop_back();
                continue;
            }
            m_positions.back() = node->next();
            Reference* reference = Reference::fromRingNode(node);
            if (reference->isWeak())
                continue;
            Obj* owner = reference->attributeOwner();
            if (!owner || owner->m_tag == -1) {
                reachable = true;   // a root, or an owner still under construction
                break;
            }
            if (owner->m_life != Obj::Life::Live || (owner->m_marks.load(std::memory_order_relaxed) & collectorBit))
                continue;
            if (Reference::hasRoot(owner)) {
                reachable = true;
                break;
            }
            if (static_cast<int>(m_marked.size()) >= collectionWalkLimit) {
                reportWalkLimit();
                reachable = true;   // never destroy on an incomplete walk
                break;
            }
            mark(owner);
            m_stack.push_back(owner);
            m_positions.push_back(owner->m_clients.next());
        }
        for (Obj* marked : m_marked)
            marked->m_marks.fetch_and(~collectorBit, std::memory_order_relaxed);
        m_marked.clear();
        m_stack.clear();
        m_positions.clear();
        return reachable;
    }

    void mark(Obj* object)
    {
        object->m_marks.fetch_or(collectorBit, std::memory_order_relaxed);
        m_marked.push_back(object);
    }

    void reportWalkLimit()
    {
        if (m_limitReported)
            return;
        m_limitReported = true;
        fatalLog("collectIfUnreachable : walk limit reached, object kept");
    }

    // The object is Dying and this thread destroys it. One cut off from the delivery paths
    // (its beforeDestroy disconnected it) while an emission that may still reach it runs is
    // finished only once that emission has ended: its ports, its handlers and what they read
    // stay valid under that emission's feet. Outside any emission this thread waits for it;
    // inside one the object stays Dying and this thread finishes it later (core/Emissions.h).
    void destroyNow(Obj* object)
    {
        runBeforeDestroy(object);
        const DeliveryCut cut = object->deliveryCut();
        if ((cut.input || cut.output) && emissions::mayReach(cut.input, cut.output)) {
            if (emissions::active()) {
                emissions::defer(object, &Collector::finishDeferred, cut.input, cut.output);
                return;
            }
            emissions::waitUntilUnreached(cut.input, cut.output);
        }
        finish(object);
    }

    void finish(Obj* object)
    {
        {
            std::lock_guard<std::recursive_mutex> lock(m_lock);
            s_clearing.fetch_add(1, std::memory_order_relaxed);
            object->m_life = Obj::Life::Destroyed;
            emptyClients(object);
            // What only this object kept is found unreachable and queued for this thread.
            forEachAttribute<ReferencedAttribute>(object->m_referencedAttributes,
                                                  [](ReferencedAttribute* attribute) { attribute->clear(); });
            s_clearing.fetch_sub(1, std::memory_order_relaxed);
        }
        delete object;
    }

    // A leaf that nothing keeps: destroyed at once on this thread, without the lock. No walk
    // of another thread passes through it (a walk only climbs to the owners of references,
    // and a leaf owns none), and clearing it sets off no further collection.
    static void destroyLeaf(Obj* object)
    {
        object->m_life = Obj::Life::Dying;
        runBeforeDestroy(object);
        object->m_life = Obj::Life::Destroyed;
        emptyClients(object);
        delete object;
    }

    static void runBeforeDestroy(Obj* object)
    {
        try {
            object->beforeDestroy();
        } catch (...) {
            // Destruction goes on: a failing hook must not leave a half-destroyed graph.
            fatalLog("destroyObject : beforeDestroy failed");
        }
    }

    // Every client empties, read backwards: the roots, then the others oldest first; a list
    // element removes itself from its list.
    static void emptyClients(Obj* object)
    {
        DRNode& clients = object->m_clients;
        while (clients.isLinked())
            Reference::fromRingNode(clients.prev())->supplierDestroyed();
    }

    // A thread's outermost collection ends: also a safe point to finish what it deferred.
    void drainAndFinish(Queue& queue)
    {
        drain(queue);
        if (emissions::hasDeferred())
            emissions::finishDeferred();
    }

    void drain(Queue& queue)
    {
        ++queue.depth;
        for (;;) {
            Obj* object;
            {
                std::lock_guard<std::recursive_mutex> lock(m_lock);
                if (queue.pending.empty())
                    break;
                object = queue.pending.back();
                queue.pending.pop_back();
                object->m_life = Obj::Life::Dying;
            }
            destroyNow(object);
        }
        --queue.depth;
    }

public:
    uint64_t walkCount() const { return m_walks.load(std::memory_order_relaxed); }

private:
    std::recursive_mutex m_lock;   // recursive: clearing attributes under it runs collection checks
    std::atomic<uint64_t> m_walks{0};
    std::vector<Queue*> m_queues;  // every thread's queue
    std::vector<Obj*> m_marked;
    std::vector<Obj*> m_stack;
    std::vector<DRNode*> m_positions;   // beside each object of m_stack: the next client to read
    bool m_limitReported = false;
};

void collectIfUnreachable(Obj* object)
{
    if (object)
        Collector::release(object);
}

void destroyObject(Obj* object)
{
    if (object)
        Collector::instance().destroy(object);
}

bool isReachable(Obj* object) { return object && Collector::instance().reachable(object); }

void removeFromDestroyQueue(Obj* object) { Collector::instance().unqueue(object); }

uint64_t collectionWalkCount() { return Collector::instance().walkCount(); }

} // namespace vn
