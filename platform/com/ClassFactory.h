// Class factories and the bookkeeping of an in-process server.
//
// A server library keeps one `ServerModule` (a static of its own: each library counts its own
// objects and locks) and exports the four entry points declared below. `DllCanUnloadNow` is
// `module.canUnloadNow()`; `DllGetClassObject` hands out a `ClassFactory` made from the
// server's creation functions.
#pragma once

#include "platform/com/Unknown.h"

#include <atomic>
#include <functional>

namespace plat {

struct IClassFactory : IUnknown {
    static constexpr Guid iid = makeGuid(0x00000001, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    // A new object answering `iid`; an outer (aggregating) object is refused with CLASS_E_NOAGGREGATION.
    virtual HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

class ServerModule {
public:
    void objectCreated() { m_objects.fetch_add(1); }
    void objectDestroyed() { m_objects.fetch_sub(1); }
    void lock() { m_locks.fetch_add(1); }
    void unlock() { m_locks.fetch_sub(1); }
    int32_t objectCount() const { return m_objects.load(); }
    int32_t lockCount() const { return m_locks.load(); }
    // S_OK when no object lives and no client locked the server, else S_FALSE.
    HRESULT canUnloadNow() const { return m_objects.load() == 0 && m_locks.load() == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<int32_t> m_objects { 0 };
    std::atomic<int32_t> m_locks { 0 };
};

// Counts an object of a server for as long as it lives: a member or base of the object.
class ServerObjectCount {
public:
    explicit ServerObjectCount(ServerModule& module)
        : m_module(module)
    {
        m_module.objectCreated();
    }
    ServerObjectCount(const ServerObjectCount&) = delete;
    ServerObjectCount& operator=(const ServerObjectCount&) = delete;
    ~ServerObjectCount() { m_module.objectDestroyed(); }

private:
    ServerModule& m_module;
};

// A factory that calls `create(iid, object)` for each new object. The function answers as
// CreateInstance does (the object with one reference for the caller, or a failure).
class ClassFactory : public ComObject<IClassFactory> {
public:
    using Creator = std::function<HRESULT(const Guid& iid, void** object)>;
    ClassFactory(ServerModule& module, Creator create);

    HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** object) override;
    HRESULT LockServer(bool lock) override;

private:
    ServerModule& m_module;
    Creator m_create;
};

// The usual creation function: a new T (built by `T()`), queried for the interface asked.
template <typename T>
ClassFactory::Creator creatorOf()
{
    return [](const Guid& iid, void** object) -> HRESULT {
        auto instance = makeObject<T>();
        return instance->QueryInterface(iid, object);
    };
}

// Serves DllGetClassObject for one class: a new factory when `requested` is `served`.
HRESULT serveClassObject(const Guid& requested, const Guid& served, ServerModule& module, ClassFactory::Creator create,
    const Guid& iid, void** object);

} // namespace plat

// The entry points every in-process server exports (plain C names, found by name when the
// library is loaded).
extern "C" {
plat::HRESULT DllGetClassObject(const plat::Guid& classId, const plat::Guid& iid, void** object);
plat::HRESULT DllCanUnloadNow();
plat::HRESULT DllRegisterServer();
plat::HRESULT DllUnregisterServer();
}
