// Nodes and node lists: every named element of the 3D engine (colours, materials, shapes,
// objects, parts, hooks, lights, texture components, per-language texts) is a Node linked into
// an intrusive, doubly linked NodeList with head and tail sentinels. A list owns its nodes.
// Refreshers carry change stamps: notifyChain walks a chain of Refreshers and stops at the
// first one that already holds the stamp, which also ends cycles. Nothing here locks; the scene
// is changed on one thread at a time.
#pragma once

#include "engine3d/OwnedText.h"

#include <cstdint>
#include <cstdio>

namespace vn::e3d {

class Node {
public:
    Node() = default;
    // Unlinks a linked node.
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Sets `marked`; subclasses also mark what they depend on.
    virtual void markUsed() { marked = 1; }
    virtual bool isInUse() { return false; }
    virtual void hook() {}
    // A one-line description into the caller's buffer; nothing by default.
    virtual void describe(char* buffer) {}
    // Logs "Node::sortCriterion : must be overhided !" and answers 0.
    virtual float sortCriterion();

    // Drops the name, then stores a copy; false when memory runs out or the name is longer than
    // kMaxNameLength (the node is then left without a name).
    bool setName(const char* text);
    // Null for a node without a name.
    const char* getName() const { return name.c_str(); }
    // The name begins with '*' (the universe's built-in entries).
    bool isBuiltIn() const { return name && name.c_str()[0] == '*'; }
    bool isLinked() const { return prev != nullptr; }
    // Takes the node out of its list (prev becomes null); nothing when not linked.
    void unlink();

    Node* prev = nullptr;   // null when not linked, and in a head sentinel
    Node* next = nullptr;   // null in a tail sentinel
    OwnedText name;
    uint8_t listFlag = 0;
    uint8_t marked = 0;     // the mark of markUsed and the writer; a rank for insertByRank
};

class NodeList {
public:
    NodeList();
    // Deletes every node.
    ~NodeList();
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    bool isEmpty() const { return head.next == &tail; }
    // The first node, or null; the node after one, or null at the end.
    Node* first() const { return isEmpty() ? nullptr : head.next; }
    Node* last() const { return isEmpty() ? nullptr : tail.prev; }
    Node* after(const Node* node) const { return node->next == &tail ? nullptr : node->next; }
    Node* before(const Node* node) const { return node->prev == &head ? nullptr : node->prev; }

    // Lookup.
    Node* findByName(const char* text, bool exact) const;
    // The query cut to kMaxNameLength characters and upper-cased, compared exactly.
    Node* findByUpperName(const char* text) const;
    static int16_t positionOf(const Node* node);
    Node* nodeAt(int16_t position) const;
    int count() const;
    bool hasMoreThan(int n) const;
    bool contains(const Node* node) const;
    // The node after, wrapping to the first; the first for null; null for an empty list.
    Node* nextCircular(const Node* node) const;
    // Nodes without a name or whose name does not begin with '*'.
    int countUserNodes() const;

    // Linking (the node must not be linked elsewhere).
    Node* prepend(Node* node);
    Node* append(Node* node);
    void insertAfter(Node* node, Node* after);
    // Unlinks the node first; nothing when node and after are the same.
    void moveAfter(Node* node, Node* after);
    // Keeps the list ordered by rank (the marked byte, signed), highest first; a new node goes
    // after every node of higher rank.
    void insertByRank(Node* node);

    // Bulk operations.
    void clear();
    void markAll();
    // For every node (all, or only the marked ones): "\n" then the node's write; the first
    // non-zero result is answered at once. Only UniNodes write; other nodes answer -1.
    int writeAll(std::FILE* file, bool all);

    // Names (see the numbering rules in Node.cpp); out holds kNameBufferSize characters.
    char* nextNumberedName(const char* name, char* out) const;
    void nextFreeNumberedName(const char* name, char* out) const;
    bool freeVariantName(const char* name, char* out) const;
    // Renames the node to a free variant when its name is taken here, then moves it to this
    // list; false (node left where it was) when the new name cannot be stored.
    bool adoptUnique(Node* node, bool* nameChanged);

    Node head;
    Node tail;
    uint8_t flag = 0;

private:
    bool hasName(const char* text) const;
    void linkBetween(Node* node, Node* before, Node* after);
};

// Walks a list's nodes as T (the caller knows the list's kind); the next node is taken before
// the current one is handed out, so the loop body may delete or move it.
template <class T>
class NodesOf {
public:
    explicit NodesOf(const NodeList& list) : m_list(list) {}
    struct Iterator {
        const NodeList* list;
        Node* node;
        Node* following;
        T* operator*() const { return static_cast<T*>(node); }
        Iterator& operator++()
        {
            node = following;
            following = node ? list->after(node) : nullptr;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node != other.node; }
    };
    Iterator begin() const
    {
        Node* first = m_list.first();
        return {&m_list, first, first ? m_list.after(first) : nullptr};
    }
    Iterator end() const { return {&m_list, nullptr, nullptr}; }

private:
    const NodeList& m_list;
};

class Refresher {
public:
    virtual ~Refresher() = default;
    // Passes a change on to what depends on this element; nothing by default.
    virtual void refresh(int stamp) {}

    int32_t stamp = 0;          // the last stamp received; 0 none yet
    Refresher* next = nullptr;  // the following Refresher of the chain
};

// Refreshers that add nothing, for components that take part in a chain.
class PseudoRefresher : public Refresher {};
class PseudoRefresher2 : public Refresher {};

// A new stamp: the process-wide counter's value, then the counter moves on (1, 2, 3 ...).
int32_t newStamp();
// The counter's next value, without taking it.
int32_t peekStamp();

// From `first` along the chain: a stamp of 0 takes a new one; a Refresher already holding the
// stamp ends the walk; otherwise it stores the stamp and refreshes.
void notifyChain(Refresher* first, int32_t stamp);

} // namespace vn::e3d
