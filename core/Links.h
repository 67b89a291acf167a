// Reference attributes. A Link<T> is a single reference attribute (an attribute part followed by
// a Ref<T> part): it keeps its supplier alive while its owner is reachable. Links<T> is an
// ordered list whose elements do the same; the weak forms never keep anything. Declare them
// with one line each, in the order the text object writer should write them:
//
//   class Node : public virtual Obj {
//       VN_OBJ(Node)
//   public:
//       VN_LINK(Node, next);        // Node::C__next next;
//       VN_LINKS(Node, children);   // Node::C__children children;
//   };
//
// The target class must be complete wherever an object holding the attribute is constructed.
#pragma once

#include "core/Attribute.h"

namespace vn {

template <class T>
Str attributeTypeName()
{
    return Str(readableTypeName(typeid(T)));
}

template <class T, bool IsWeak>
class BasicLink : public SingleRefAttrib, public Ref<T> {
public:
    BasicLink() : SingleRefAttrib(), Ref<T>(SingleRefAttrib::owner(), IsWeak ? Reference::Weak : 0) {}
    // Links the very object the reference holds.
    explicit BasicLink(const Ref<T>& from) : BasicLink() { this->setSupplier(from.get()); }

    using Ref<T>::operator=;
    BasicLink& operator=(const BasicLink& other)
    {
        this->setSupplier(other.get());
        return *this;
    }

    Str typeName() const override { return attributeTypeName<T>(); }
    Reference& reference() override { return *this; }
    void clear() override { Ref<T>::release(); }
    // Not a T: logs "Ref<>::setSupplierDownCast fail" and leaves the link; else as setSupplier.
    void addSupplier(Obj* supplier) override { setSupplierDownCast(supplier); }
    void setSupplierDownCast(Obj* supplier)
    {
        T* cast = supplier ? dynamic_cast<T*>(supplier) : nullptr;
        if (!cast) {
            logFailure("Ref<>::setSupplierDownCast fail");
            return;
        }
        this->setSupplier(cast);
    }
    using Ref<T>::isEmpty;
    using Ref<T>::getSupplierObj;
};

template <class T>
class Link : public BasicLink<T, false> {
public:
    using BasicLink<T, false>::BasicLink;
    using BasicLink<T, false>::operator=;
};

template <class T>
class WeakLink : public BasicLink<T, true> {
public:
    using BasicLink<T, true>::BasicLink;
    using BasicLink<T, true>::operator=;
};

template <class T>
class Element : public ElementSupplier {
public:
    Element(MultipleRefAttrib* list, T* supplier) : ElementSupplier(list, static_cast<Obj*>(supplier), supplier, false) {}
    T* get() const { return static_cast<T*>(m_target); }
};

template <class T>
class WeakElement : public ElementSupplier {
public:
    WeakElement(MultipleRefAttrib* list, T* supplier) : ElementSupplier(list, static_cast<Obj*>(supplier), supplier, true) {}
    T* get() const { return static_cast<T*>(m_target); }
};

template <class T, bool IsWeak>
class BasicLinks : public MultipleRefAttrib {
public:
    using ElementType = std::conditional_t<IsWeak, WeakElement<T>, Element<T>>;

    BasicLinks() : MultipleRefAttrib(IsWeak) {}

    Str typeName() const override { return attributeTypeName<T>(); }

    // A new element iterated last; an empty supplier adds nothing.
    void append(T* supplier)
    {
        if (supplier)
            appendElement(new ElementType(this, supplier));
    }
    void append(const Ref<T>& supplier) { append(supplier.get()); }
    // Not a T: adds nothing and logs "Links<>::addSupplier : imcompatible type".
    void addSupplier(Obj* supplier) override
    {
        T* cast = supplier ? dynamic_cast<T*>(supplier) : nullptr;
        if (!cast) {
            logFailure("Links<>::addSupplier : imcompatible type");
            return;
        }
        append(cast);
    }
    // Appends every supplier of the other list that casts to T, in that list's order.
    void appendAll(const MultipleRefAttrib& other)
    {
        for (ElementSupplier* element = other.firstElement(); element; element = element->nextElement())
            if (Obj* object = element->getSupplierObj())
                if (T* cast = dynamic_cast<T*>(object))
                    append(cast);
    }

    Ref<T> first() const { return Ref<T>(typedSupplier(firstElement())); }
    Ref<T> last() const { return Ref<T>(typedSupplier(lastElement())); }
    // 1-based, insertion order; empty when n < 1 or n > size.
    Ref<T> at(int n) const { return Ref<T>(typedSupplier(elementAt(n))); }

    // Iteration over the suppliers, oldest first. The list must not change meanwhile.
    class Iterator {
    public:
        explicit Iterator(ElementSupplier* element) : m_element(element) {}
        T* operator*() const { return static_cast<ElementType*>(m_element)->get(); }
        Iterator& operator++()
        {
            m_element = m_element->nextElement();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_element != other.m_element; }

    private:
        ElementSupplier* m_element;
    };
    Iterator begin() const { return Iterator(firstElement()); }
    Iterator end() const { return Iterator(nullptr); }

private:
    static T* typedSupplier(ElementSupplier* element) { return element ? static_cast<ElementType*>(element)->get() : nullptr; }
};

template <class T>
class Links : public BasicLinks<T, false> {};

template <class T>
class WeakLinks : public BasicLinks<T, true> {};

} // namespace vn

// One-line declarations of reference attributes, each with its descriptor class C__<attr>.
#define VN_REFERENCE_ATTRIBUTE_(Kind, Type, attr)                              \
    struct C__##attr final : ::vn::Kind<Type> {                                \
        using ::vn::Kind<Type>::Kind;                                          \
        using ::vn::Kind<Type>::operator=;                                     \
        const char* name() const override { return #attr; }                    \
    };                                                                         \
    C__##attr attr

#define VN_LINK(Type, attr) VN_REFERENCE_ATTRIBUTE_(Link, Type, attr)
#define VN_WEAK_LINK(Type, attr) VN_REFERENCE_ATTRIBUTE_(WeakLink, Type, attr)
#define VN_LINKS(Type, attr)                                                   \
    struct C__##attr final : ::vn::Links<Type> {                               \
        const char* name() const override { return #attr; }                    \
    };                                                                         \
    C__##attr attr
#define VN_WEAK_LINKS(Type, attr)                                              \
    struct C__##attr final : ::vn::WeakLinks<Type> {                           \
        const char* name() const override { return #attr; }                    \
    };                                                                         \
    C__##attr attr
