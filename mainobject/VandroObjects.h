// The two kinds of object of the server's class. Each holds nothing but its reference count;
// it is made by the class factory with a count of one, counted in the module's object count
// while it lives, and freed by its last Release.
#pragma once

#include "mainobject/VandroInterfaces.h"

#include <atomic>

namespace vn {

// Answers IUnknown and IVandroMain.
class VandroMain final : public IVandroMain {
public:
    VandroMain();
    ~VandroMain() override;
    VandroMain(const VandroMain&) = delete;
    VandroMain& operator=(const VandroMain&) = delete;

    plat::HRESULT QueryInterface(const plat::Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    void setWorkScreenManager(IWorkScreenManager* manager) override;

private:
    std::atomic<int32_t> m_references { 1 };
};

// Answers IUnknown and IVandroEngine.
class VandroEngine final : public IVandroEngine {
public:
    VandroEngine();
    ~VandroEngine() override;
    VandroEngine(const VandroEngine&) = delete;
    VandroEngine& operator=(const VandroEngine&) = delete;

    plat::HRESULT QueryInterface(const plat::Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    void requestRepaint(plat::DeviceContext* deviceContext) override;

private:
    std::atomic<int32_t> m_references { 1 };
};

} // namespace vn
