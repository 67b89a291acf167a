// The repaint request every player control makes on every paint: an engine object of the main
// object server relaying it to the stored manager, and doing nothing while none is stored.
#include "mainobject/VandroInterfaces.h"
#include "platform/com/Activation.h"

#include <benchmark/benchmark.h>

namespace {

class CountingManager : public vn::IWorkScreenManager {
public:
    void requestRepaint(void*) override { ++requests; }
    int64_t requests = 0;
};

using GetClassObject = plat::HRESULT (*)(const plat::Guid&, const plat::Guid&, void**);

// The server's factory, from the library loaded as activation loads it.
plat::InterfacePtr<plat::IClassFactory> serverFactory()
{
    plat::InterfacePtr<plat::IClassFactory> factory;
    auto entry = reinterpret_cast<GetClassObject>(
        plat::serverEntry(plat::loadServerLibrary(VNMAIN_LIBRARY), "DllGetClassObject"));
    if (entry)
        entry(vn::vandroMainClassId, plat::IClassFactory::iid, factory.receiveVoid());
    return factory;
}

template <typename I>
plat::InterfacePtr<I> create(plat::IClassFactory* factory)
{
    plat::InterfacePtr<I> object;
    if (factory)
        factory->CreateInstance(nullptr, I::iid, object.receiveVoid());
    return object;
}

void repaint(benchmark::State& state, bool withManager)
{
    auto factory = serverFactory();
    auto main = create<vn::IVandroMain>(factory.get());
    auto engine = create<vn::IVandroEngine>(factory.get());
    if (!main || !engine) {
        state.SkipWithError("the main object server could not be loaded");
        return;
    }
    CountingManager manager;
    main->setWorkScreenManager(withManager ? &manager : nullptr);
    for (auto _ : state)
        engine->requestRepaint(nullptr);
    main->setWorkScreenManager(nullptr);
    benchmark::DoNotOptimize(manager.requests);
    state.SetItemsProcessed(state.iterations());
}

void BM_RequestRepaintReachingTheManager(benchmark::State& state) { repaint(state, true); }
void BM_RequestRepaintWithoutManager(benchmark::State& state) { repaint(state, false); }

BENCHMARK(BM_RequestRepaintReachingTheManager);
BENCHMARK(BM_RequestRepaintWithoutManager);

} // namespace
