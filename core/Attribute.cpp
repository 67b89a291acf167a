#include "core/Attribute.h"

namespace vn {

ElementSupplier::ElementSupplier(MultipleRefAttrib* list, Obj* supplier, void* target, bool weak)
    : Reference(list ? list->owner() : nullptr, static_cast<uint8_t>(Element | (weak ? Weak : 0))), m_list(list)
{
    attach(supplier, target);
}

ElementSupplier::~ElementSupplier()
{
    static_cast<ElementNode*>(this)->unlink();
    if (m_list)
        ++m_list->m_changes;
    releaseSupplier();
}

void ElementSupplier::release()
{
    if (m_list && !isEmpty())
        ++m_list->m_changes;
    releaseSupplier();
}

ElementSupplier* ElementSupplier::nextElement() const
{
    DRNode* next = static_cast<const ElementNode*>(this)->next();
    if (!m_list || next == &m_list->m_elements)
        return nullptr;
    return fromListNode(next);
}

MultipleRefAttrib::~MultipleRefAttrib() { removeAll(); }

void MultipleRefAttrib::appendElement(ElementSupplier* element)
{
    static_cast<ElementNode*>(element)->linkBefore(&m_elements);
    ++m_changes;
}

ElementSupplier* MultipleRefAttrib::firstElement() const
{
    return isEmpty() ? nullptr : ElementSupplier::fromListNode(m_elements.next());
}

ElementSupplier* MultipleRefAttrib::lastElement() const
{
    return isEmpty() ? nullptr : ElementSupplier::fromListNode(m_elements.prev());
}

ElementSupplier* MultipleRefAttrib::elementAt(int n) const
{
    if (n < 1)
        return nullptr;
    ElementSupplier* element = firstElement();
    for (int i = 1; element && i < n; ++i)
        element = element->nextElement();
    return element;
}

int MultipleRefAttrib::size() const
{
    int count = 0;
    for (ElementSupplier* element = firstElement(); element; element = element->nextElement())
        ++count;
    return count;
}

int MultipleRefAttrib::indexOf(const Obj* object) const
{
    if (!object)
        return -1;
    int position = 1;
    for (ElementSupplier* element = firstElement(); element; element = element->nextElement(), ++position)
        if (element->getSupplierObj() == object)
            return position;
    return -1;
}

void MultipleRefAttrib::removeSupplier(const Obj* object)
{
    if (!object)
        return;
    // Each element holding the object is looked for in this list and in the object's client
    // ring side by side, so a search costs the shorter of the two (a view among thousands in a
    // work screen's list has a handful of clients). Search again after each deletion: the
    // collection it sets off may change the list.
    ::vn::DRNode& ring = const_cast<Obj*>(object)->clientRing();
    for (;;) {
        ElementSupplier* found = nullptr;
        ::vn::DRNode* client = ring.next();
        for (ElementSupplier* element = firstElement(); element && !found; element = element->nextElement()) {
            if (element->getSupplierObj() == object) {
                found = element;
            } else if (client == &ring) {
                return;   // every client seen: none is an element of this list
            } else {
                Reference* reference = Reference::fromRingNode(client);
                if (reference->isElement() && static_cast<ElementSupplier*>(reference)->m_list == this)
                    found = static_cast<ElementSupplier*>(reference);
                client = client->next();
            }
        }
        if (!found)
            return;
        delete found;
    }
}

void MultipleRefAttrib::removeAll()
{
    while (ElementSupplier* element = firstElement())
        delete element;
}

} // namespace vn
