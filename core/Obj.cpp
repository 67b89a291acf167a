#include "core/Obj.h"

#include "core/Attribute.h"
#include "core/Collection.h"
#include "core/Type.h"

#include <cstring>

namespace vn {

namespace {

// The top of this thread's construction stack (objects under construction, innermost first,
// chained through m_outerUnderConstruction). Per thread, so that objects built on worker
// threads at the same time never take each other's attributes. Initial-exec: one load from the
// thread pointer instead of a resolver call (the library is loaded with the program, or takes a
// word of the static reserve when it is opened later).
thread_local Obj* t_underConstruction __attribute__((tls_model("initial-exec"))) = nullptr;

} // namespace

void removeFromDestroyQueue(Obj* object);   // Collection.cpp

Obj::Obj() : m_outerUnderConstruction(t_underConstruction) { t_underConstruction = this; }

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

Obj::~Obj()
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

void Obj::endConstruction(Obj* object)
{
    // Only the creating thread knows the object yet: no lock.
    if (!object || object->m_tag != -1)
        return;
    object->m_tag = 0;
    object->leaveConstructionStack();
}

Obj* Obj::underConstruction() { return t_underConstruction; }

void* Obj::operator new(std::size_t size) { return ZDKManager::allocate(size); }

void Obj::operator delete(void* memory, std::size_t size) { ZDKManager::deallocate(memory, size); }

int Obj::numberInstance(VisitMarks& marks)
{
    m_instanceNumber = marks.nextNumber(getType());
    return m_instanceNumber;
}

void Obj::addClient(Reference* reference) { reference->ringNode().linkAfter(&m_clients); }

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
