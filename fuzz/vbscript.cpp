// Fuzz target of the script interpreter: any text is parsed, dumped and, when it compiles, run
// under a small loop guard and small memory limits. It must never crash or hang.
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class QuietHost : public plat::script::InterpreterHost {
public:
    int32_t showMessage(std::u16string_view, int32_t, std::u16string_view) override { return 1; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace plat::script;
    if (size > 64 * 1024)
        return 0;
    std::u16string text = toUtf16(std::string_view(reinterpret_cast<const char*>(data), size));
    auto module = Interpreter::compile(text);
    (void)module->dump();
    if (!module->errors.empty())
        return 0;
    QuietHost host;
    Interpreter interpreter(&host);
    ScriptLimits limits;
    limits.maximumStatements = 20000;
    limits.maximumMilliseconds = 2000;
    limits.maximumStackBytes = 128 * 1024;
    limits.maximumTextLength = 1 << 20;
    limits.maximumArrayElements = 1 << 16;
    interpreter.setLimits(limits);
    try {
        interpreter.run(*module);
        // Call every procedure once without arguments, as a host firing events would.
        for (const auto& procedure : interpreter.procedures()) {
            if (!procedure->parameters.empty())
                continue;
            try {
                interpreter.callProcedure(procedure, {});
            } catch (const ScriptError&) {
            }
        }
    } catch (const ScriptError&) {
    }
    return 0;
}
