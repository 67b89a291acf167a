#include "mainobject/VNClassFactory.h"

#include "mainobject/MainModule.h"
#include "mainobject/VandroObjects.h"

#include <new>

namespace vn {

plat::HRESULT VNClassFactory::QueryInterface(const plat::Guid& iid, void** object)
{
    if (!object)
        return plat::E_POINTER;
    if (iid != plat::IUnknown::iid && iid != plat::IClassFactory::iid) {
        *object = nullptr;
        return plat::E_NOINTERFACE;
    }
    *object = static_cast<plat::IClassFactory*>(this);
    AddRef();
    return plat::S_OK;
}

uint32_t VNClassFactory::AddRef() { return uint32_t(m_references.fetch_add(1) + 1); }

uint32_t VNClassFactory::Release()
{
    int32_t remaining = m_references.fetch_sub(1) - 1;
    if (remaining == 0)
        delete this;
    return uint32_t(remaining);
}

plat::HRESULT VNClassFactory::CreateInstance(plat::IUnknown* outer, const plat::Guid& iid, void** object)
{
    if (!object)
        return plat::E_POINTER;
    *object = nullptr;
    if (outer)
        return plat::CLASS_E_NOAGGREGATION;
    plat::InterfacePtr<plat::IUnknown> created;
    if (iid == IVandroEngine::iid)
        created = plat::InterfacePtr<plat::IUnknown>::adopt(new (std::nothrow) VandroEngine());
    else if (iid == IVandroMain::iid)
        created = plat::InterfacePtr<plat::IUnknown>::adopt(new (std::nothrow) VandroMain());
    else
        return plat::E_NOINTERFACE;
    if (!created)
        return plat::E_OUTOFMEMORY;
    // The new object's own reference goes; the caller keeps the one QueryInterface added.
    return created->QueryInterface(iid, object);
}

plat::HRESULT VNClassFactory::LockServer(bool lock)
{
    if (lock)
        mainModule::lock();
    else
        mainModule::unlock();
    return plat::S_OK;
}

} // namespace vn
