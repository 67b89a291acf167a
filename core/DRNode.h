// DRNode: node of the intrusive doubly linked rings of the object model (an object's client
// ring, its attribute rings, a list attribute's elements, a type record's live instances).
// A ring is a head node plus its members; an unlinked node points at itself, so linking and
// unlinking never allocate and never test for null.
#pragma once

namespace vn {

class DRNode {
public:
    DRNode() : m_prev(this), m_next(this) {}
    DRNode(const DRNode&) = delete;
    DRNode& operator=(const DRNode&) = delete;
    ~DRNode() { unlink(); }

    bool isLinked() const { return m_next != this; }
    DRNode* next() const { return m_next; }
    DRNode* prev() const { return m_prev; }

    // Inserts this (unlinked) node right after / right before the given one. A node may live on
    // the stack (every local reference does) and join a ring of the heap: it leaves the ring in
    // its destructor, which GCC's dangling-pointer analysis cannot see through.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
    void linkAfter(DRNode* node)
    {
        m_prev = node;
        m_next = node->m_next;
        node->m_next->m_prev = this;
        node->m_next = this;
    }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
    void linkBefore(DRNode* node) { linkAfter(node->m_prev); }

    // Leaves the ring, joining the two neighbours; nothing when not linked.
    void unlink()
    {
        m_prev->m_next = m_next;
        m_next->m_prev = m_prev;
        m_prev = this;
        m_next = this;
    }

private:
    DRNode* m_prev;
    DRNode* m_next;
};

} // namespace vn
