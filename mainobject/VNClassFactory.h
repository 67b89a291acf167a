// The server's class factory: the interface asked for picks the kind of object (IVandroMain a
// main object, IVandroEngine an engine object). Each DllGetClassObject call makes a new one;
// factories are not counted in the module's object count, so a client that keeps one locks
// the server.
#pragma once

#include "platform/com/ClassFactory.h"

#include <atomic>

namespace vn {

class VNClassFactory final : public plat::IClassFactory {
public:
    VNClassFactory() = default;
    ~VNClassFactory() override = default;
    VNClassFactory(const VNClassFactory&) = delete;
    VNClassFactory& operator=(const VNClassFactory&) = delete;

    plat::HRESULT QueryInterface(const plat::Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    // CLASS_E_NOAGGREGATION for an outer object, E_NOINTERFACE for any id but the two
    // interfaces (IUnknown included), E_OUTOFMEMORY when the object cannot be allocated.
    plat::HRESULT CreateInstance(plat::IUnknown* outer, const plat::Guid& iid, void** object) override;
    plat::HRESULT LockServer(bool lock) override;

private:
    std::atomic<int32_t> m_references { 1 };
};

} // namespace vn
