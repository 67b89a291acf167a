#include "core/Type.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace vn {

namespace {

std::atomic<ZDKManager*> s_manager{nullptr};

} // namespace

Obj* ConcreteType::objectOf(DRNode* node) { return static_cast<Obj::InstanceNode*>(node)->object; }

Type::~Type() = default;

bool Type::includes(const Obj* object) const { return object && object->getType() == this; }

ConcreteType::ConcreteType(const char* name) : m_name(name) { ZDKManager::instance()->registerType(this); }

int ConcreteType::instanceCount() const
{
    std::lock_guard<std::mutex> lock(ZDKManager::instance()->objectsLock());
    int count = 0;
    for (DRNode* node = m_instances.next(); node != &m_instances; node = node->next())
        ++count;
    return count;
}

Obj* ConcreteType::firstInstance() const { return instanceAt(1); }

Obj* ConcreteType::nextInstance(const Obj* instance) const
{
    if (!instance)
        return nullptr;
    std::lock_guard<std::mutex> lock(ZDKManager::instance()->objectsLock());
    const DRNode& node = instance->m_instanceNode;
    if (!node.isLinked())
        return nullptr;
    DRNode* next = node.next();
    return next == &m_instances ? nullptr : objectOf(next);
}

Obj* ConcreteType::instanceAt(int n) const
{
    std::lock_guard<std::mutex> lock(ZDKManager::instance()->objectsLock());
    if (n < 1)
        return nullptr;
    DRNode* node = m_instances.next();
    for (int i = 1; i < n && node != &m_instances; ++i)
        node = node->next();
    return node == &m_instances ? nullptr : objectOf(node);
}

int ConcreteType::indexOfInstance(const Obj* instance) const
{
    if (!instance)
        return -1;
    std::lock_guard<std::mutex> lock(ZDKManager::instance()->objectsLock());
    if (!instance->m_inInstanceRing && !m_listsLeaves && !instance->isUnderConstruction() && !instance->isDestroyed()
        && instance->getType() == this)
        const_cast<ConcreteType*>(this)->linkInstance(const_cast<Obj*>(instance));
    int position = 1;
    for (DRNode* node = m_instances.next(); node != &m_instances; node = node->next(), ++position)
        if (objectOf(node) == instance)
            return position;
    return -1;
}

void ConcreteType::addInstance(Obj* object)
{
    if (!object || (!m_listsLeaves && !object->referencedAttributes().isLinked()))
        return;
    std::lock_guard<std::mutex> lock(ZDKManager::instance()->objectsLock());
    linkInstance(object);
}

void ConcreteType::linkInstance(Obj* object)
{
    if (object->m_inInstanceRing)
        return;
    object->m_instanceNode.linkBefore(&m_instances);
    object->m_inInstanceRing = true;
}

ZDKManager* ZDKManager::instance()
{
    static ZDKManager* const s_instance = [] {
        ZDKManager* manager = new ZDKManager();
        s_manager.store(manager);
        return manager;
    }();
    return s_instance;
}

ZDKManager* ZDKManager::existing() { return s_manager.load(); }

void ZDKManager::registerType(Type* type)
{
    if (!type || !type->name())
        return;
    std::lock_guard<std::mutex> lock(m_registryLock);
    m_registry.emplace(type->name(), type);
}

Type* ZDKManager::findType(const char* name) const
{
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_registryLock);
    auto found = m_registry.find(std::string_view(name));
    return found == m_registry.end() ? nullptr : found->second;
}

std::map<std::string, int> ZDKManager::liveInstanceCounts() const
{
    std::vector<Type*> types;
    {
        std::lock_guard<std::mutex> lock(m_registryLock);
        for (const auto& [name, type] : m_registry)
            types.push_back(type);
    }
    std::map<std::string, int> counts;
    for (Type* type : types)
        if (int count = type->instanceCount())
            counts.emplace(type->name(), count);
    return counts;
}

Type* findType(const char* name)
{
    ZDKManager* manager = ZDKManager::existing();
    return manager ? manager->findType(name) : nullptr;
}

Ref<Obj> createObjOfType(const char* name)
{
    Type* type = findType(name);
    return Ref<Obj>(type ? type->create() : nullptr);
}

bool zdkManagerReady()
{
    ZDKManager* manager = ZDKManager::existing();
    return manager && manager->version() == 110;
}

} // namespace vn
