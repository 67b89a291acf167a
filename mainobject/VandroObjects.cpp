#include "mainobject/VandroObjects.h"

#include "mainobject/MainModule.h"
#include "mainobject/WorkScreenManager.h"

namespace vn {

// --- VandroMain --------------------------------------------------------------------------------

VandroMain::VandroMain() { mainModule::objectCreated(); }

VandroMain::~VandroMain() { mainModule::objectDestroyed(); }

plat::HRESULT VandroMain::QueryInterface(const plat::Guid& iid, void** object)
{
    if (!object)
        return plat::E_POINTER;
    if (iid != plat::IUnknown::iid && iid != IVandroMain::iid) {
        *object = nullptr;
        return plat::E_NOINTERFACE;
    }
    *object = static_cast<IVandroMain*>(this);
    AddRef();
    return plat::S_OK;
}

uint32_t VandroMain::AddRef() { return uint32_t(m_references.fetch_add(1) + 1); }

uint32_t VandroMain::Release()
{
    int32_t remaining = m_references.fetch_sub(1) - 1;
    if (remaining == 0)
        delete this;
    return uint32_t(remaining);
}

// Every main object writes the same module-wide pointer; releasing one leaves it as it is.
void VandroMain::setWorkScreenManager(IWorkScreenManager* manager) { mainModule::setManager(manager); }

// --- VandroEngine ------------------------------------------------------------------------------

VandroEngine::VandroEngine() { mainModule::objectCreated(); }

VandroEngine::~VandroEngine() { mainModule::objectDestroyed(); }

plat::HRESULT VandroEngine::QueryInterface(const plat::Guid& iid, void** object)
{
    if (!object)
        return plat::E_POINTER;
    if (iid != plat::IUnknown::iid && iid != IVandroEngine::iid) {
        *object = nullptr;
        return plat::E_NOINTERFACE;
    }
    *object = static_cast<IVandroEngine*>(this);
    AddRef();
    return plat::S_OK;
}

uint32_t VandroEngine::AddRef() { return uint32_t(m_references.fetch_add(1) + 1); }

uint32_t VandroEngine::Release()
{
    int32_t remaining = m_references.fetch_sub(1) - 1;
    if (remaining == 0)
        delete this;
    return uint32_t(remaining);
}

// Runs on every paint of every player control: one read and at most one call.
void VandroEngine::requestRepaint(plat::DeviceContext* deviceContext)
{
    if (IWorkScreenManager* manager = mainModule::manager())
        manager->requestRepaint(deviceContext);
}

} // namespace vn
