// Late-bound calls through a dispatch table: by id (what scripts do once they know the id)
// and by name (a lookup, then the call).
#include "platform/com/DispatchTable.h"

#include <benchmark/benchmark.h>

using namespace plat;

namespace {

class Adder : public DispatchObject<> {
public:
    Adder()
    {
        for (int i = 0; i < 20; ++i)
            m_dispatchTable.method(u"Filler" + std::u16string(1, char16_t(u'A' + i)), 100 + i, [](DispatchCall&) { return S_OK; });
        m_dispatchTable.method(u"Add", 3, [](DispatchCall& call) {
            int32_t first = 0, second = 0;
            HRESULT status = call.int32Argument(0, first);
            if (succeeded(status))
                status = call.int32Argument(1, second);
            call.setResult(Variant(int32_t(first + second)));
            return status;
        }, 2, 2);
    }
};

void invokeById(benchmark::State& state)
{
    auto object = makeObject<Adder>();
    Variant arguments[] = { Variant(int32_t(2)), Variant(int16_t(40)) };
    DispParams parameters { arguments, nullptr, 2, 0 };
    Variant result;
    for (auto _ : state) {
        object->Invoke(3, Guid {}, 0, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
        benchmark::DoNotOptimize(result.i4());
    }
}
BENCHMARK(invokeById);

void invokeByName(benchmark::State& state)
{
    auto object = makeObject<Adder>();
    Variant arguments[] = { Variant(int32_t(2)), Variant(int16_t(40)) };
    DispParams parameters { arguments, nullptr, 2, 0 };
    Variant result;
    const char16_t* names[] = { u"add" };
    for (auto _ : state) {
        DispId id = DISPID_UNKNOWN;
        object->GetIDsOfNames(Guid {}, names, 1, 0, &id);
        object->Invoke(id, Guid {}, 0, DISPATCH_METHOD, &parameters, &result, nullptr, nullptr);
        benchmark::DoNotOptimize(result.i4());
    }
}
BENCHMARK(invokeByName);

} // namespace
