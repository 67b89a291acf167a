// What GetRef answers: one of the script's procedures as an object whose default member calls
// it. The page calls it as it calls a procedure (f(1, 2), Call f(x), f x); a host object that
// takes it as a handler calls member 0 through its dispatch interface, and the call runs as an
// entry into the script (the site hears of the entry and of an error, as with any host call).
// It keeps the procedure it was made from, also when a later text defines the name again.
#pragma once

#include "platform/script/Interpreter.h"

namespace plat::script {

class FunctionReference final : public ScriptObject {
public:
    FunctionReference(Interpreter& interpreter, std::shared_ptr<Procedure> procedure);

    std::optional<int32_t> memberId(std::u16string_view) override { return std::nullopt; }
    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override;

private:
    Interpreter* m_interpreter;
    std::weak_ptr<void> m_interpreterAlive;
    std::shared_ptr<Procedure> m_procedure;
};

} // namespace plat::script
