#include "core/Obj.h"

#include "core/Attribute.h"
#include "core/Collection.h"
#include "core/Type.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vn {

namespace {

// The objects under construction on this thread, innermost last. Per thread, so that objects
// built on worker threads at the same time never take each other's attributes.
std::vector<Obj*>& constructionStack()
{
    thread_local std::vector<Obj*> s_stack;
    return s_stack;
}

void leaveConstructionStack(Obj* object)
{
    std::vector<Obj*>& stack = constructionStack();
    if (!stack.empty() && stack.back() == object) {
        stack.pop_back();
        return;
    }
    auto found = std::find(stack.rbegin(), stack.rend(), object);
    if (found != stack.rend())
        stack.erase(std::next(found).base());
}

} // namespace

void removeFromDestroyQueue(Obj* object);   // Collection.cpp

Obj::Obj() { constructionStack().push_back(this); }

Obj::~Obj()
{
    if (m_tag == -1)
        leaveConstructionStack(this);   // a constructor threw, or the object was never ended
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
    if (!object)
        return;
    {
        std::lock_guard<std::mutex> lock(ZDKManager::instance()->objectsLock());
        if (object->m_tag != -1)
            return;
        object->m_tag = 0;
    }
    leaveConstructionStack(object);
}

Obj* Obj::underConstruction()
{
    std::vector<Obj*>& stack = constructionStack();
    return stack.empty() ? nullptr : stack.back();
}

void* Obj::operator new(std::size_t size) { return ZDKManager::instance()->allocate(size); }

void Obj::operator delete(void* memory, std::size_t size) { ZDKManager::instance()->deallocate(memory, size); }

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
