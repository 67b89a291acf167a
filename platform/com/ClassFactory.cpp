#include "platform/com/ClassFactory.h"

#include <new>

namespace plat {

ClassFactory::ClassFactory(ServerModule& module, Creator create)
    : m_module(module)
    , m_create(std::move(create))
{
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    try {
        return m_create(iid, object);
    } catch (const std::bad_alloc&) {
        *object = nullptr;
        return E_OUTOFMEMORY;
    }
}

HRESULT ClassFactory::LockServer(bool lock)
{
    if (lock)
        m_module.lock();
    else
        m_module.unlock();
    return S_OK;
}

HRESULT serveClassObject(const Guid& requested, const Guid& served, ServerModule& module, ClassFactory::Creator create,
    const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (requested != served)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto factory = makeObject<ClassFactory>(module, std::move(create));
    return factory->QueryInterface(iid, object);
}

} // namespace plat
