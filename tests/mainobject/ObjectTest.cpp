// The server's objects through its own entry points: the class factory's choice of kind and
// its failures, reference counts, interface answers, the unload check with locks, and the
// forwarding of repaint requests to the stored manager.
#include "MainServerLibrary.h"

#include "mainobject/WorkScreenManager.h"
#include "platform/com/Dispatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace plat;
using namespace mainobject_test;

namespace {

// Records every repaint request with the device context it came with.
class RecordingManager : public vn::IWorkScreenManager {
public:
    void requestRepaint(void* deviceContext) override { requests.push_back(deviceContext); }
    std::vector<void*> requests;
};

// Stand-ins for a paint's device context: only the pointer value travels.
DeviceContext* fakeContext(uintptr_t value) { return reinterpret_cast<DeviceContext*>(value); }

constexpr Guid otherId = makeGuid(0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55);

class MainServerObjects : public testing::Test {
protected:
    void SetUp() override
    {
        m_entries = serverEntries();
        ASSERT_NE(m_entries.getClassObject, nullptr);
        ASSERT_NE(m_entries.canUnloadNow, nullptr);
        ASSERT_EQ(m_entries.canUnloadNow(), S_OK) << "an earlier test left an object or a lock";
        ASSERT_EQ(m_entries.getClassObject(vn::vandroMainClassId, IClassFactory::iid, m_factory.receiveVoid()), S_OK);
    }
    void TearDown() override
    {
        // The pointer is the module's: leave none behind for the next test.
        if (!m_factory)
            return;
        InterfacePtr<vn::IVandroMain> main = createMain();
        if (main)
            main->setWorkScreenManager(nullptr);
    }

    InterfacePtr<vn::IVandroMain> createMain()
    {
        InterfacePtr<vn::IVandroMain> main;
        EXPECT_EQ(m_factory->CreateInstance(nullptr, vn::IVandroMain::iid, main.receiveVoid()), S_OK);
        return main;
    }
    InterfacePtr<vn::IVandroEngine> createEngine()
    {
        InterfacePtr<vn::IVandroEngine> engine;
        EXPECT_EQ(m_factory->CreateInstance(nullptr, vn::IVandroEngine::iid, engine.receiveVoid()), S_OK);
        return engine;
    }

    ServerEntries m_entries;
    InterfacePtr<IClassFactory> m_factory;
};

TEST_F(MainServerObjects, FactoryRefusesAggregationAndOtherInterfacesWithoutCreating)
{
    struct Case {
        const char* name;
        bool outer;
        Guid iid;
        HRESULT expected;
    };
    const Case cases[] = {
        { "outer object, main interface", true, vn::IVandroMain::iid, CLASS_E_NOAGGREGATION },
        { "outer object, engine interface", true, vn::IVandroEngine::iid, CLASS_E_NOAGGREGATION },
        { "IUnknown", false, IUnknown::iid, E_NOINTERFACE },
        { "IClassFactory", false, IClassFactory::iid, E_NOINTERFACE },
        { "IDispatch", false, IDispatch::iid, E_NOINTERFACE },
        { "unknown id", false, otherId, E_NOINTERFACE },
    };
    InterfacePtr<vn::IVandroMain> outer = createMain();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        void* object = reinterpret_cast<void*>(uintptr_t(1));
        EXPECT_EQ(m_factory->CreateInstance(test.outer ? outer.get() : nullptr, test.iid, &object), test.expected);
        EXPECT_EQ(object, nullptr);
    }
    outer.reset();
    // Nothing was left alive by the refused calls.
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
}

TEST_F(MainServerObjects, EachKindAnswersItsOwnInterfaceAndIUnknownOnly)
{
    InterfacePtr<vn::IVandroMain> main = createMain();
    InterfacePtr<vn::IVandroEngine> engine = createEngine();
    ASSERT_TRUE(main && engine);

    void* answer = reinterpret_cast<void*>(uintptr_t(1));
    EXPECT_EQ(main->QueryInterface(vn::IVandroEngine::iid, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    answer = reinterpret_cast<void*>(uintptr_t(1));
    EXPECT_EQ(engine->QueryInterface(vn::IVandroMain::iid, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    answer = reinterpret_cast<void*>(uintptr_t(1));
    EXPECT_EQ(engine->QueryInterface(IClassFactory::iid, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);

    auto mainUnknown = InterfacePtr<IUnknown>::query(main.get());
    auto engineUnknown = InterfacePtr<IUnknown>::query(engine.get());
    EXPECT_EQ(static_cast<void*>(mainUnknown.get()), static_cast<void*>(main.get()));
    EXPECT_EQ(static_cast<void*>(engineUnknown.get()), static_cast<void*>(engine.get()));
    auto mainAgain = InterfacePtr<vn::IVandroMain>::query(mainUnknown.get());
    EXPECT_EQ(mainAgain.get(), main.get());
}

TEST_F(MainServerObjects, ReleaseAnswersTheRemainingCountAndTheLastFreesTheObject)
{
    for (const Guid& iid : { vn::IVandroMain::iid, vn::IVandroEngine::iid }) {
        IUnknown* object = nullptr;
        ASSERT_EQ(m_factory->CreateInstance(nullptr, iid, reinterpret_cast<void**>(&object)), S_OK);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);
        EXPECT_EQ(object->AddRef(), 2u);
        EXPECT_EQ(object->AddRef(), 3u);
        EXPECT_EQ(object->Release(), 2u);
        EXPECT_EQ(object->Release(), 1u);
        EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);
        EXPECT_EQ(object->Release(), 0u);
        EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
    }
}

TEST_F(MainServerObjects, ClassObjectOnlyForTheClassAndTheFactoryInterfaces)
{
    void* object = reinterpret_cast<void*>(uintptr_t(1));
    EXPECT_EQ(m_entries.getClassObject(otherId, IClassFactory::iid, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    object = reinterpret_cast<void*>(uintptr_t(1));
    EXPECT_EQ(m_entries.getClassObject(vn::vandroMainClassId, vn::IVandroMain::iid, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);

    InterfacePtr<IUnknown> unknown;
    EXPECT_EQ(m_entries.getClassObject(vn::vandroMainClassId, IUnknown::iid, unknown.receiveVoid()), S_OK);
    ASSERT_TRUE(unknown);
    // Every call makes a new factory, held by the caller alone.
    InterfacePtr<IClassFactory> second;
    EXPECT_EQ(m_entries.getClassObject(vn::vandroMainClassId, IClassFactory::iid, second.receiveVoid()), S_OK);
    EXPECT_NE(static_cast<void*>(second.get()), static_cast<void*>(m_factory.get()));
    EXPECT_EQ(second->AddRef(), 2u);
    EXPECT_EQ(second->Release(), 1u);
}

TEST_F(MainServerObjects, UnloadCheckIgnoresFactoriesButCountsObjectsAndLocks)
{
    // Only an unlocked factory is alive.
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
    {
        InterfacePtr<vn::IVandroEngine> engine = createEngine();
        EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);
    }
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
    EXPECT_EQ(m_factory->LockServer(true), S_OK);
    EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);
    EXPECT_EQ(m_factory->LockServer(false), S_OK);
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
    // More unlocks than locks leave the count negative until the calls balance.
    EXPECT_EQ(m_factory->LockServer(false), S_OK);
    EXPECT_EQ(m_factory->LockServer(false), S_OK);
    EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);
    EXPECT_EQ(m_factory->LockServer(true), S_OK);
    EXPECT_EQ(m_entries.canUnloadNow(), S_FALSE);
    EXPECT_EQ(m_factory->LockServer(true), S_OK);
    EXPECT_EQ(m_entries.canUnloadNow(), S_OK);
}

TEST_F(MainServerObjects, RepaintRequestsReachTheManagerOnlyWhileOneIsStored)
{
    RecordingManager manager;
    InterfacePtr<vn::IVandroEngine> early = createEngine();
    // No manager stored yet: nothing happens.
    early->requestRepaint(fakeContext(0x10));
    EXPECT_TRUE(manager.requests.empty());

    InterfacePtr<vn::IVandroMain> main = createMain();
    main->setWorkScreenManager(&manager);
    // An engine object made before the manager was stored forwards from now on, unchanged.
    early->requestRepaint(fakeContext(0x20));
    early->requestRepaint(nullptr);
    EXPECT_EQ(manager.requests, (std::vector<void*> { fakeContext(0x20), nullptr }));

    main->setWorkScreenManager(nullptr);
    early->requestRepaint(fakeContext(0x30));
    EXPECT_EQ(manager.requests.size(), 2u);
}

TEST_F(MainServerObjects, EveryEngineObjectReachesTheOneManagerTheLatestMainObjectStored)
{
    RecordingManager first;
    RecordingManager second;
    InterfacePtr<vn::IVandroMain> mainA = createMain();
    InterfacePtr<vn::IVandroMain> mainB = createMain();
    InterfacePtr<vn::IVandroEngine> engineA = createEngine();
    InterfacePtr<vn::IVandroEngine> engineB = createEngine();

    mainA->setWorkScreenManager(&first);
    engineA->requestRepaint(fakeContext(1));
    engineB->requestRepaint(fakeContext(2));
    EXPECT_EQ(first.requests, (std::vector<void*> { fakeContext(1), fakeContext(2) }));

    // The later store wins, whichever main object made it.
    mainB->setWorkScreenManager(&second);
    engineA->requestRepaint(fakeContext(3));
    EXPECT_EQ(second.requests, (std::vector<void*> { fakeContext(3) }));

    // Releasing either main object leaves the stored pointer as it is.
    mainB.reset();
    mainA.reset();
    engineB->requestRepaint(fakeContext(4));
    EXPECT_EQ(second.requests, (std::vector<void*> { fakeContext(3), fakeContext(4) }));
    EXPECT_EQ(first.requests.size(), 2u);
}

} // namespace
