#include "core/Obj.h"

#include "core/Attribute.h"
#include "core/Collection.h"
#include "core/Type.h"

#include <cstring>

namespace vn {

__thread Obj* t_underConstruction = nullptr;

void removeFromDestroyQueue(Obj* object);   // Collection.cpp

void Obj::leaveConstructionStack()
{
    if (t_underConstruction == this) {
        t_underConstruction = m_outerUnderConstruction;
        return;
    }
    // Ended out of order (or a constructor threw): unlinked from wherever it is.
    for (Obj** link = &t_underConstruction; *link; link = &(*link)->m_outerUnderConstruction)
        if (*link == this) {
            *link = m_outerUnderConstruction;
            return;
        }
}

void Obj::leaveGraph()
{
    if (m_tag == -1)
        leaveConstructionStack();   // a constructor threw, or the object was never ended
    if (m_inInstanceRing) {
        std::lock_guard<std::mutex> lock(ZDKManager::instance()->objectsLock());
        m_instanceNode.unlink();
    }
    if (m_life == Life::Doomed)
        removeFromDestroyQueue(this);
    // Anything still referring to it (an object deleted without destroyObject) is emptied.
    while (m_clients.isLinked())
        Reference::fromRingNode(m_clients.prev())->supplierDestroyed();
    VisitMarks::forget(this);
}

int Obj::numberInstance(VisitMarks& marks)
{
    m_instanceNumber = marks.nextNumber(getType());
    return m_instanceNumber;
}

void Obj::addClient(Reference* reference) { reference->joinRing(this); }

void Obj::removeClient(Reference* reference) { reference->ringNode().unlink(); }

AtomicAttribute* Obj::findAtomicAttribute(const char* name)
{
    for (DRNode* node = m_atomicAttributes.next(); node != &m_atomicAttributes; node = node->next()) {
        Attribute* attribute = Attribute::fromRingNode(node);
        if (std::strcmp(attribute->name(), name) == 0)
            return static_cast<AtomicAttribute*>(attribute);
    }
    return nullptr;
}

ReferencedAttribute* Obj::findReferencedAttribute(const char* name)
{
    for (DRNode* node = m_referencedAttributes.next(); node != &m_referencedAttributes; node = node->next()) {
        Attribute* attribute = Attribute::fromRingNode(node);
        if (std::strcmp(attribute->name(), name) == 0)
            return static_cast<ReferencedAttribute*>(attribute);
    }
    return nullptr;
}

} // namespace vn
