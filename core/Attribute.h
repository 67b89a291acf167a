// Declared attributes: the members of an object that the text object writer and reader, the
// graph walks and the inspector see. An attribute takes as owner the object on top of the
// construction stack when it is built and joins the owner's atomic or reference ring, so each
// ring is in declaration order. Every declared attribute is a nested class X::C__<name> that
// answers its name (the VN_ATOM, VN_LINK ... macros declare both in one line).
#pragma once

#include "core/Reference.h"
#include "core/Str.h"

namespace vn {

class Attribute : private DRNode {
public:
    virtual ~Attribute() = default;   // the node leaves the owner's ring as it is destroyed
    Attribute(const Attribute&) = delete;
    Attribute& operator=(const Attribute&) = delete;

    virtual const char* name() const = 0;
    // The name of what the attribute holds ("bool", "Str", the class of a link's target ...).
    virtual Str typeName() const = 0;
    Obj* owner() const { return m_owner; }

    DRNode& ringNode() { return *this; }
    static Attribute* fromRingNode(DRNode* node) { return static_cast<Attribute*>(node); }

protected:
    enum class Ring { Atomic, Referenced };
    explicit Attribute(Ring ring);

private:
    Obj* m_owner;
};

inline Attribute::Attribute(Ring ring) : m_owner(Obj::underConstruction())
{
    if (!m_owner)
        return;
    DRNode& head = ring == Ring::Atomic ? m_owner->atomicAttributes() : m_owner->referencedAttributes();
    ringNode().linkBefore(&head);
}

// An attribute holding a value with a text form.
class AtomicAttribute : public Attribute {
public:
    // The value's text form (any length).
    virtual Str toText() const = 0;
    // Sets the value from its text form; text that makes no sense gives the reading's default.
    virtual void setFromText(const Str& text) = 0;

protected:
    AtomicAttribute() : Attribute(Ring::Atomic) {}
};

class SingleRefAttrib;
class MultipleRefAttrib;

// An attribute holding references: a single link or a list.
class ReferencedAttribute : public Attribute {
public:
    // Releases what the attribute holds (collection check for keeping ones).
    virtual void clear() = 0;
    // The reader's setter: type-checked against the attribute's class; logs on a mismatch.
    virtual void addSupplier(Obj* supplier) = 0;
    virtual bool isList() const = 0;
    SingleRefAttrib* asSingle();
    MultipleRefAttrib* asList();

protected:
    ReferencedAttribute() : Attribute(Ring::Referenced) {}
};

// A single reference attribute (Link<T>, WeakLink<T>).
class SingleRefAttrib : public ReferencedAttribute {
public:
    virtual Reference& reference() = 0;
    Obj* getSupplierObj() { return reference().getSupplierObj(); }
    bool isList() const override { return false; }
};

class MultipleRefAttrib;

struct ElementNode : DRNode {};

// One element of a list attribute: a reference in its supplier's client ring and a node in
// the list. Deleting it releases the supplier (collection check unless weak).
class ElementSupplier : public Reference, private ElementNode {
public:
    virtual ~ElementSupplier();
    // Releases the supplier; the element stays in its list, empty (a change of the list).
    void release();
    MultipleRefAttrib* list() const { return m_list; }
    ElementSupplier* nextElement() const;

protected:
    ElementSupplier(MultipleRefAttrib* list, Obj* supplier, void* target, bool weak);

private:
    friend class MultipleRefAttrib;
    friend class Reference;
    static ElementSupplier* fromListNode(DRNode* node) { return static_cast<ElementSupplier*>(static_cast<ElementNode*>(node)); }

    MultipleRefAttrib* m_list;
};

// An ordered list attribute (Links<T>, WeakLinks<T>); elements in insertion order.
class MultipleRefAttrib : public ReferencedAttribute {
public:
    ~MultipleRefAttrib() override;

    bool isList() const override { return true; }
    bool isWeakList() const { return m_weak; }
    void clear() override { removeAll(); }

    ElementSupplier* firstElement() const;
    ElementSupplier* lastElement() const;
    // The n-th element, 1-based; null out of range.
    ElementSupplier* elementAt(int n) const;
    int size() const;   // counted by walking
    bool isEmpty() const { return !m_elements.isLinked(); }
    bool hasElements() const { return m_elements.isLinked(); }
    // 1-based position of the first element holding the object; -1 when none and for null.
    int indexOf(const Obj* object) const;
    // Deletes every element whose supplier is the object.
    void removeSupplier(const Obj* object);
    // Deletes the elements one by one until the list is empty.
    void removeAll();
    // Counts every element added, removed or emptied (it wraps): unchanged means the very same
    // elements holding the very same suppliers.
    uint32_t changeCount() const { return m_changes; }

protected:
    explicit MultipleRefAttrib(bool weak) : m_weak(weak) {}
    // Links a new element last.
    void appendElement(ElementSupplier* element);

private:
    friend class ElementSupplier;
    ::vn::DRNode m_elements;   // the elements' nodes, oldest first
    uint32_t m_changes = 0;
    bool m_weak;
};

inline SingleRefAttrib* ReferencedAttribute::asSingle() { return isList() ? nullptr : static_cast<SingleRefAttrib*>(this); }
inline MultipleRefAttrib* ReferencedAttribute::asList() { return isList() ? static_cast<MultipleRefAttrib*>(this) : nullptr; }

// Calls f(Attribute*) for each attribute of a ring, first-declared first.
template <class A, class F>
void forEachAttribute(DRNode& ring, F&& f)
{
    for (DRNode* node = ring.next(); node != &ring;) {
        DRNode* next = node->next();
        f(static_cast<A*>(Attribute::fromRingNode(node)));
        node = next;
    }
}

} // namespace vn
