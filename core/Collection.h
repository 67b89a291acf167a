// Graph walks over the object model: visit marks (a fresh set per walk), visitors, and the
// one-level walks visitClients and visitSuppliers. Collection itself (collectIfUnreachable,
// destroyObject) is declared with the references and described at the top of Obj.h.
#pragma once

#include "core/Obj.h"

#include <atomic>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vn {

// A fresh set of marks for one walk. Walks may nest or run on several threads at once: each
// gets its own bit of the objects' mark words from the tag allocator (a hash set when all bits
// are taken). The marks are cleared when the set is destroyed.
class VisitMarks {
public:
    VisitMarks();
    ~VisitMarks();
    VisitMarks(const VisitMarks&) = delete;
    VisitMarks& operator=(const VisitMarks&) = delete;

    // Marks the object; true when it was not marked yet.
    bool mark(Obj* object);
    bool isMarked(const Obj* object) const;
    int count() const { return static_cast<int>(m_bit ? m_marked.size() : m_fallback.size()); }

    // The next instance number of the class in this walk: 1, 2, ...
    int nextNumber(const Type* type) { return ++m_numbers[type]; }

    // An object being deleted leaves every walk that marked it; the usual object, marked by
    // no walk but the collector's while no walk keeps its marks in a hash set, costs two loads.
    static void forget(Obj* object)
    {
        if (object->mayBeMarkedByAWalk())
            forgetMarked(object);
    }

private:
    static void forgetMarked(Obj* object);

    uint32_t m_bit = 0;                       // 0: the walk uses m_fallback
    std::vector<Obj*> m_marked;
    std::unordered_set<const Obj*> m_fallback;
    std::unordered_map<const Type*, int> m_numbers;
};

class GraphVisitor {
public:
    virtual ~GraphVisitor();
    virtual void visit(Obj* object) = 0;
};

// Each reference to the object, oldest first, that is an attribute of another object hands
// that owner to the visitor, each owner once; references that are not attributes give nothing.
void visitClients(Obj* object, GraphVisitor& visitor);
// Each reference attribute of the object, first-declared first, hands each of its suppliers
// (a link's supplier; a list's in list order) to the visitor, each supplier once.
void visitSuppliers(Obj* object, GraphVisitor& visitor);

// How many objects one collection walk may mark before it gives up; a walk that gives up
// keeps the object (it is never destroyed on an incomplete walk) and logs once per process.
constexpr int collectionWalkLimit = 10000;

// How many reachability walks the collector made so far in this process (for tests: an
// object without reference attributes is freed at its last release without one).
uint64_t collectionWalkCount();

} // namespace vn
