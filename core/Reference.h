// References to engine objects. Reference is the common part: a node in the supplier's client
// ring, the supplier as Obj and as the holder's T, the object whose attribute it is (null for a
// root) and whether it is weak. Assigning a reference is a few pointer writes plus the
// collection check of the object let go; nothing allocates.
//
//   Ref<T>       keeps its supplier alive (a root unless it is part of an attribute)
//   WeakRef<T>   never keeps it; emptied when the supplier is destroyed
//   Link<T>, Links<T> ... (Links.h): attributes, which keep their suppliers while their owner
//                is reachable
#pragma once

#include "core/Obj.h"

#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace vn {

// The collection check, run whenever a keeping reference let go of the object (Collection.cpp).
void collectIfUnreachable(Obj* object);
// Destroys the object at once, whoever still refers to it; nothing when its destruction runs
// already (on this thread, or on another one).
void destroyObject(Obj* object);
// Whether a chain of keeping references from a root reaches the object (the collection walk).
bool isReachable(Obj* object);

class Reference : private DRNode {
public:
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    bool isEmpty() const { return m_supplier == nullptr; }
    Obj* getSupplierObj() const { return m_supplier; }
    // The object whose attribute this reference is; null for a root.
    Obj* attributeOwner() const { return m_owner; }
    bool isWeak() const { return (m_flags & Weak) != 0; }
    bool isElement() const { return (m_flags & Element) != 0; }
    // Whether this reference keeps its supplier alive now: a root always, an attribute while
    // its owner is reachable, a weak one never.
    bool keepsAlive() const { return !isWeak() && (!m_owner || isReachable(m_owner)); }

    // The supplier is being destroyed: leave its ring and empty, without collection check; a
    // list element then leaves its list and is deleted.
    void supplierDestroyed();

    DRNode& ringNode() { return *this; }
    static Reference* fromRingNode(DRNode* node) { return static_cast<Reference*>(node); }

protected:
    enum : uint8_t { Weak = 1, Element = 2 };

    Reference(Obj* owner, uint8_t flags) : m_owner(owner), m_flags(flags) {}
    ~Reference() { detach(); }

    // Stores the supplier and joins its client ring (Obj::clientRing: a keeping root at the
    // back, any other reference at the front); releases nothing.
    void attach(Obj* supplier, void* target)
    {
        m_supplier = supplier;
        m_target = target;
        joinRing(supplier);
    }
    void joinRing(Obj* supplier)
    {
        if (isKeepingRoot())
            DRNode::linkBefore(&supplier->clientRing());
        else
            DRNode::linkAfter(&supplier->clientRing());
    }
    // Leaves the ring and empties, without collection check.
    void detach()
    {
        if (m_supplier) {
            DRNode::unlink();
            m_supplier = nullptr;
            m_target = nullptr;
        }
    }
    // Leaves the ring, empties and, for a keeping reference, runs the collection check; the
    // check is skipped when the clients left surely keep the object (keptByClients).
    void releaseSupplier()
    {
        Obj* old = m_supplier;
        if (!old)
            return;
        detach();
        if (!(m_flags & Weak) && !keptByClients(old))
            collectIfUnreachable(old);
    }
    // Takes over the other's supplier (joining the front of its ring) and empties the other;
    // the collection check runs only when this reference does not surely keep the supplier.
    void takeOver(Reference& other)
    {
        Obj* supplier = other.m_supplier;
        if (!supplier)
            return;
        attach(supplier, other.m_target);
        if (isKeepingRoot())
            other.detach();
        else
            other.releaseSupplier();
    }
    bool isKeepingRoot() const { return !m_owner && !(m_flags & Weak); }

public:
    // Whether the object's clients surely keep it, decided from its ring alone: a root among
    // them (the last client, since roots gather at the back), or any keeping reference when the
    // object has no reference attributes (a leaf can close no cycle; a link whose owner is
    // destroyed lets go of it then, and that release checks again). Reads only the ring and the
    // references in it, never their owners; an object that thousands link to and no root holds
    // (an output fanning out, its connections' links) is answered from its last client.
    static bool keptByClients(Obj* object)
    {
        if (hasRoot(object))
            return true;
        if (object->referencedAttributes().isLinked())
            return false;
        DRNode& ring = object->clientRing();
        for (DRNode* node = ring.next(); node != &ring; node = node->next())
            if (!(fromRingNode(node)->m_flags & Weak))
                return true;
        return false;
    }
    // Whether a keeping root refers to the object: one test of its last client.
    static bool hasRoot(Obj* object)
    {
        DRNode& ring = object->clientRing();
        DRNode* last = ring.prev();
        return last != &ring && fromRingNode(last)->isKeepingRoot();
    }

protected:
    void replaceSupplier(Obj* supplier, void* target)
    {
        if (supplier == m_supplier)
            return;
        releaseSupplier();
        if (supplier)
            attach(supplier, target);
    }
    // Raises ConcreteUndefinedExcep naming the reference class.
    [[noreturn]] static void throwEmpty(const std::type_info& referenceType);

    Obj* m_supplier = nullptr;
    void* m_target = nullptr;   // the supplier as the holder's T*
    Obj* m_owner;
    uint8_t m_flags;

private:
    friend class Obj;
};

// Readable name of a C++ type without the engine's namespace ("Ref<Node>").
const char* readableTypeName(const std::type_info& type);

template <class T>
class Ref : public Reference {
public:
    Ref() : Reference(nullptr, 0) {}
    Ref(std::nullptr_t) : Reference(nullptr, 0) {}
    Ref(T* supplier) : Reference(nullptr, 0)
    {
        if (supplier)
            attach(toObj(supplier), supplier);
    }
    Ref(const Ref& other) : Reference(nullptr, 0)
    {
        if (other.m_supplier)
            attach(other.m_supplier, other.m_target);
    }
    // Takes over the other's supplier; the other ends empty.
    Ref(Ref&& other) noexcept : Reference(nullptr, 0) { takeOver(other); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Reference(nullptr, 0)
    {
        if (U* supplier = other.get())
            attach(other.getSupplierObj(), static_cast<T*>(supplier));
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& other) noexcept : Reference(nullptr, 0)
    {
        if (U* supplier = other.get()) {
            T* target = static_cast<T*>(supplier);
            Reference& from = other;
            takeOver(from);
            m_target = target;
        }
    }
    ~Ref() { releaseSupplier(); }

    Ref& operator=(const Ref& other)
    {
        replaceSupplier(other.m_supplier, other.m_target);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            releaseSupplier();
            takeOver(other);
        }
        return *this;
    }
    Ref& operator=(T* supplier)
    {
        setSupplier(supplier);
        return *this;
    }
    Ref& operator=(std::nullptr_t)
    {
        releaseSupplier();
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(const Ref<U>& other)
    {
        setSupplier(other.get());
        return *this;
    }

    T* get() const { return static_cast<T*>(m_target); }
    // Dereference: the supplier, or ConcreteUndefinedExcep when empty.
    T* supplierOrThrow() const
    {
        if (!m_target)
            throwEmpty(typeid(Ref<T>));
        return get();
    }
    T* operator->() const { return supplierOrThrow(); }
    T& operator*() const { return *supplierOrThrow(); }
    explicit operator bool() const { return m_target != nullptr; }

    // Lets go of the supplier with the collection check; nothing when empty.
    void release() { releaseSupplier(); }
    // Nothing when p already is the supplier; else releases the current one and takes p.
    void setSupplier(T* supplier) { replaceSupplier(supplier ? toObj(supplier) : nullptr, supplier); }
    // Stores p without releasing anything (for empty references only).
    void attachSupplier(T* supplier)
    {
        if (supplier)
            attach(toObj(supplier), supplier);
    }
    // Run-time cast to T. Failure (null included) logs "Ref<>::changeSupplier fail" and keeps
    // the supplier; success leaves the old supplier without collection check. Never throws.
    bool changeSupplier(Obj* object)
    {
        T* cast = object ? dynamic_cast<T*>(object) : nullptr;
        if (!cast) {
            logChangeSupplierFailure();
            return false;
        }
        detach();
        attach(object, cast);
        return true;
    }
    // The reference becomes the object cast to T (empty when it is no T); true when bound.
    template <class U>
    bool setFromToken(const Ref<U>& token)
    {
        Obj* object = token.getSupplierObj();
        T* cast = object ? dynamic_cast<T*>(object) : nullptr;
        replaceSupplier(cast ? object : nullptr, cast);
        return cast != nullptr;
    }
    // Destroys the supplier at once; every reference to it, this one included, empties.
    void destroySupplier()
    {
        if (m_supplier)
            destroyObject(m_supplier);
    }

    template <class U>
    bool operator==(const Ref<U>& other) const { return m_supplier == other.getSupplierObj(); }
    bool operator==(const T* other) const { return get() == other; }

protected:
    Ref(Obj* owner, uint8_t flags) : Reference(owner, flags) {}
    static Obj* toObj(T* supplier) { return static_cast<Obj*>(supplier); }
    static void logChangeSupplierFailure();
};

// A reference that never keeps its supplier; emptied when the supplier is destroyed. Copying
// it into a Ref<T> gives a keeping reference (empty when the supplier is gone).
template <class T>
class WeakRef : public Ref<T> {
public:
    WeakRef() : Ref<T>(nullptr, Reference::Weak) {}
    WeakRef(T* supplier) : Ref<T>(nullptr, Reference::Weak) { this->attachSupplier(supplier); }
    WeakRef(const Ref<T>& other) : Ref<T>(nullptr, Reference::Weak) { this->attachSupplier(other.get()); }
    WeakRef(const WeakRef& other) : Ref<T>(nullptr, Reference::Weak) { this->attachSupplier(other.get()); }
    using Ref<T>::operator=;
    WeakRef& operator=(const WeakRef& other)
    {
        this->setSupplier(other.get());
        return *this;
    }
};

// A new reference to the object cast to T; empty when it is no T.
template <class T, class U>
Ref<T> refCast(const Ref<U>& from)
{
    Obj* object = from.getSupplierObj();
    return Ref<T>(object ? dynamic_cast<T*>(object) : nullptr);
}
template <class T>
Ref<T> refCast(Obj* object)
{
    return Ref<T>(object ? dynamic_cast<T*>(object) : nullptr);
}

void logFailure(const char* text);   // fatalLog, without pulling its header into every file

template <class T>
void Ref<T>::logChangeSupplierFailure()
{
    logFailure("Ref<>::changeSupplier fail");
}

} // namespace vn
