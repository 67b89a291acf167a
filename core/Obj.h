// Obj: the virtual base of every engine object, and the one place that keeps the object graph's
// bookkeeping.
//
// How objects live and die. There is no reference count. Every reference to an object sits in
// that object's client ring. A plain Ref<T> (a local, an argument, a member of anything that is
// not a declared attribute) is a root and keeps its supplier alive. A Link<T> or list element is
// a declared attribute of another object, its owner, and keeps its supplier alive only while the
// owner is itself reachable. Weak references never keep anything alive and are emptied when
// their supplier is destroyed. Whenever a keeping reference lets go of an object,
// collectIfUnreachable walks the client rings backwards from the object (an explicit stack, so
// long chains cost no call depth) looking for a root, which a ring keeps at its back; when none is found the object is destroyed
// on the spot, on the thread that let go of it: beforeDestroy, destroyed flag, every client
// reference emptied, its own reference attributes cleared (which collects what only it kept),
// then deleted. A port or processor cut off from the delivery paths while an emission that may
// still reach it runs (on another thread, or further down this thread's stack) is finished after
// beforeDestroy only once that emission has ended (core/Emissions.h). Destructions that such a clearing sets off are queued for that thread and run by
// its outermost one, so a chain of 100,000 links is torn down in a loop rather than by
// recursion. Cycles of links therefore die with their last root. An object without reference
// attributes (a value token) can be part of no cycle: it is freed as soon as no root and no
// link of a live owner holds it, with no walk and no lock. The collector's one lock
// covers its walks and its own work on the rings, never beforeDestroy or a destructor: a
// destruction may wait for another thread (a worker it stops) that is collecting meanwhile.
// Each class lists its references in one place: its declared attributes (VN_LINK, VN_LINKS ...),
// which join the owner's rings in declaration order as they are constructed.
//
// Creating an object by code: allocate and construct it (its attributes find their owner as the
// top of the construction stack), hold it in a Ref, Obj::endConstruction, then add it to its
// type record (makeObj<T>(...) and CreatingRef<T> do all four; Type::create does it by name).
#pragma once

#include "core/DRNode.h"
#include "core/SmallObjectAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vn {

class Type;
class Reference;
class Attribute;
class AtomicAttribute;
class ReferencedAttribute;
class VisitMarks;

// When an object last left the delivery paths, as emission epochs (core/Emissions.h): as a
// receiver (an input port; a processor's inputs) and as an emitter (an output port; a
// processor's outputs); 0: never.
struct DeliveryCut {
    uint64_t input = 0;
    uint64_t output = 0;
};

class Obj {
public:
    Obj();
    virtual ~Obj();
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;

    // Whether the text object writer (and the dump) writes and follows this object's
    // reference attributes.
    virtual bool followReferences() const { return true; }
    // Called by loadObj on each object it created, once all its attributes are set.
    virtual void afterLoad() {}
    // First step of destroyObject, while every reference still holds.
    virtual void beforeDestroy() {}
    // Asked after beforeDestroy: an object cut off from the delivery paths while an emission
    // that may still reach it runs is destroyed once that emission has ended (Collection.cpp).
    virtual DeliveryCut deliveryCut() const { return {}; }
    // The record of the most-derived class (VN_OBJ declares it).
    virtual Type* getType() const = 0;
    // Numbers this object in a walk: 1 for the first object of its class numbered with these
    // marks, then one more each time; stored in the object and returned.
    virtual int numberInstance(VisitMarks& marks);

    // Ends the construction of a new object: its tag word goes from -1 to 0 and it leaves this
    // thread's construction stack. Called once, right after the constructor returned.
    static void endConstruction(Obj* object);
    // The object on top of this thread's construction stack, or null.
    static Obj* underConstruction();

    // Whether objects of the class that hold no reference attributes are listed among their
    // type's live instances. Value tokens (Token) say no: they are made and let go at every
    // delivery and nobody looks them up.
    static constexpr bool listsLeafInstances = true;

    // The single allocation point of engine objects: the small-object allocator, whose usual
    // request is served inline.
    [[gnu::always_inline]] static void* operator new(std::size_t size) { return smallobj::allocate(size); }
    // Sized: the deleting destructor passes the size of the object's own class.
    [[gnu::always_inline]] static void operator delete(void* memory, std::size_t size) { smallobj::deallocate(memory, size); }

    bool isUnderConstruction() const { return m_tag == -1; }
    bool isDestroyed() const { return m_life == Life::Destroyed; }
    int instanceNumber() const { return m_instanceNumber; }

    // Client ring: the references whose supplier this object is. The keeping roots gather at
    // its back, so that whether a root holds the object is one test of the last client however
    // many links refer to it; the other references (links, list elements, weak ones) sit at its
    // front, newest first. Read backwards: the roots, then the others oldest first.
    void addClient(Reference* reference);
    void removeClient(Reference* reference);
    bool hasClients() const { return m_clients.isLinked(); }
    DRNode& clientRing() { return m_clients; }

    // The declared attributes, each ring in declaration order.
    DRNode& atomicAttributes() { return m_atomicAttributes; }
    DRNode& referencedAttributes() { return m_referencedAttributes; }
    AtomicAttribute* findAtomicAttribute(const char* name);
    ReferencedAttribute* findReferencedAttribute(const char* name);

private:
    friend class Attribute;
    friend class ConcreteType;
    friend class VisitMarks;
    friend class Collector;

    enum class Life : uint8_t { Live, Doomed, Dying, Destroyed };

    void leaveConstructionStack();
    // What the destructor does beyond the usual object (ended, not listed, not queued, referred to
    // by nobody, marked by no walk but the collector's): out of line.
    void leaveGraph();

    // Walks that keep their marks aside (every bit of the mark words taken): while there is one,
    // every object deleted looks itself up there (VisitMarks).
    static inline std::atomic<int> s_marksAsideWalks{0};
    // Whether a walk other than the collector's (bit 0, whose walks never outlive its lock) may
    // have marked the object: then its deletion must leave that walk (VisitMarks::forget).
    bool mayBeMarkedByAWalk() const
    {
        return (m_marks.load(std::memory_order_relaxed) & ~1u) != 0
            || s_marksAsideWalks.load(std::memory_order_relaxed) != 0;
    }

    // Links the object into its type record's ring of live instances.
    struct InstanceNode : DRNode {
        explicit InstanceNode(Obj* owner) : object(owner) {}
        Obj* object;
    };

    InstanceNode m_instanceNode{this};
    int32_t m_tag = -1;                  // -1 under construction, 0 after endConstruction
    std::atomic<uint32_t> m_marks{0};    // one bit per graph walk that marked this object
    bool m_inInstanceRing = false;       // set by addInstance; the ring's nodes change under its lock
    Life m_life = Life::Live;            // Doomed: unreachable, queued; Dying: in beforeDestroy
    int32_t m_instanceNumber = 0;        // set by numberInstance, used by the text writer
    Obj* m_outerUnderConstruction;       // the next object down this thread's construction stack
    DRNode m_clients;
    DRNode m_atomicAttributes;
    DRNode m_referencedAttributes;
};

// The top of this thread's construction stack (objects under construction, innermost first,
// chained through m_outerUnderConstruction), defined in Obj.cpp. Per thread, so that objects
// built on worker threads at the same time never take each other's attributes. Read inline by
// every constructor: initial-exec, one load from the thread pointer (the library is loaded with
// the program, or takes a word of the static reserve when it is opened later), and __thread,
// which has no dynamic initialisation and so no wrapper call.
extern __thread Obj* t_underConstruction __attribute__((tls_model("initial-exec")));

inline Obj::Obj() : m_outerUnderConstruction(t_underConstruction) { t_underConstruction = this; }

inline Obj* Obj::underConstruction() { return t_underConstruction; }

// Inline, so that a class whose destructor the compiler sees (a value token) frees the usual
// object with a handful of loads.
inline Obj::~Obj()
{
    if (m_tag == -1 || m_inInstanceRing || m_life == Life::Doomed || m_clients.isLinked() || mayBeMarkedByAWalk())
        leaveGraph();
}

[[gnu::always_inline]] inline void Obj::endConstruction(Obj* object)
{
    // Only the creating thread knows the object yet: no lock.
    if (!object || object->m_tag != -1)
        return;
    object->m_tag = 0;
    if (t_underConstruction == object)
        t_underConstruction = object->m_outerUnderConstruction;
    else
        object->leaveConstructionStack();   // ended out of order
}

} // namespace vn
