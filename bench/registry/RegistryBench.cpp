// Registry costs: a read (which checks the file for changes by other processes), a key open,
// and a change (re-read under the lock, write, flush, rename).
#include "platform/sys/Registry.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

struct Store {
    Store(int keys)
    {
        char pattern[] = "/tmp/vnregbenchXXXXXX";
        folder = ::mkdtemp(pattern);
        registry = std::make_unique<plat::Registry>(folder + "/registry.vnreg");
        plat::RegistryKey key;
        registry->createKey(plat::RegistryKey::classesRoot, "CLSID", plat::RegistryAccess::all, key);
        for (int i = 0; i < keys; ++i) {
            plat::RegistryKey sub;
            std::string path = std::to_string(i);
            path.insert(0, 1, '{');
            path += "}\\InprocServer32";
            registry->createKey(key, path, plat::RegistryAccess::all, sub);
            registry->setText(sub, "", "/usr/lib/server" + std::to_string(i) + ".so");
            registry->closeKey(sub);
        }
        registry->closeKey(key);
    }
    ~Store() { std::filesystem::remove_all(folder); }
    std::string folder;
    std::unique_ptr<plat::Registry> registry;
};

void queryValue(benchmark::State& state)
{
    Store store(static_cast<int>(state.range(0)));
    plat::RegistryKey key;
    store.registry->openKey(plat::RegistryKey::classesRoot, "CLSID\\{0}\\InprocServer32", plat::RegistryAccess::read, key);
    plat::RegistryValue value;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.registry->queryValue(key, "", value));
}
BENCHMARK(queryValue)->Arg(10)->Arg(200);

void openAndClose(benchmark::State& state)
{
    Store store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plat::RegistryKey key;
        store.registry->openKey(plat::RegistryKey::classesRoot, "CLSID\\{1}\\InprocServer32", plat::RegistryAccess::read, key);
        store.registry->closeKey(key);
    }
}
BENCHMARK(openAndClose)->Arg(10)->Arg(200);

void setValue(benchmark::State& state)
{
    Store store(static_cast<int>(state.range(0)));
    plat::RegistryKey key;
    store.registry->openKey(plat::RegistryKey::classesRoot, "CLSID\\{0}", plat::RegistryAccess::all, key);
    uint32_t n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.registry->setDword(key, "Counter", ++n));
}
BENCHMARK(setValue)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// One key holding that many values, as a page that logs a value now and then leaves it.
struct ManyValues {
    explicit ManyValues(int values)
    {
        char pattern[] = "/tmp/vnregbenchXXXXXX";
        folder = ::mkdtemp(pattern);
        path = folder + "/registry.vnreg";
        plat::Registry registry(path);
        plat::RegistryKey key;
        registry.createKey(plat::RegistryKey::currentUser, "Software\\Log", plat::RegistryAccess::all, key);
        // Written through the tree at once: one file write, not one per value.
        plat::RegistryTree tree;
        plat::RegistryNode& log = tree.root(plat::RegistryRoot::currentUser).addChild("Software").addChild("Log");
        for (int i = 0; i < values; ++i) {
            plat::RegistryValue value;
            value.type = plat::RegistryValueType::dword;
            value.data = {uint8_t(i), uint8_t(i >> 8), 0, 0};
            log.values.emplace_back("Value" + std::to_string(i), std::move(value));
        }
        std::string error;
        plat::RegistryFile(path).replace(tree.serialize(), error);
    }
    ~ManyValues() { std::filesystem::remove_all(folder); }
    std::string folder;
    std::string path;
};

// What a run that reads one value costs: the store made anew, the file read, the value found.
void runReadingOneValue(benchmark::State& state)
{
    ManyValues store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        plat::Registry registry(store.path);
        plat::RegistryKey key;
        registry.openKey(plat::RegistryKey::currentUser, "Software\\Log", plat::RegistryAccess::read, key);
        plat::RegistryValue value;
        benchmark::DoNotOptimize(registry.queryValue(key, "Value1", value));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(runReadingOneValue)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

// A run that writes one value and reads another: read, locked, read again, replaced.
void runWritingAndReading(benchmark::State& state)
{
    ManyValues store(static_cast<int>(state.range(0)));
    uint32_t n = 0;
    for (auto _ : state) {
        plat::Registry registry(store.path);
        plat::RegistryKey key;
        registry.openKey(plat::RegistryKey::currentUser, "Software\\Log", plat::RegistryAccess::all, key);
        benchmark::DoNotOptimize(registry.setDword(key, "Value7", ++n));
        plat::RegistryValue value;
        benchmark::DoNotOptimize(registry.queryValue(key, "Value1", value));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(runWritingAndReading)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
