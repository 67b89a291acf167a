#include "platform/script/FunctionReference.h"

namespace plat::script {

FunctionReference::FunctionReference(Interpreter& interpreter, std::shared_ptr<Procedure> procedure)
    : m_interpreter(&interpreter)
    , m_interpreterAlive(interpreter.lifetime())
    , m_procedure(std::move(procedure))
{
}

Value FunctionReference::invoke(int32_t member, uint16_t flags, std::span<Value> arguments)
{
    if (member != defaultMemberId || (flags & (InvokePut | InvokePutReference)))
        throw ScriptError(ObjectDoesNotSupportMember);
    // A host may call it after the script engine has closed: there is nothing left to run.
    if (m_interpreterAlive.expired())
        throw ScriptError(ObjectVariableNotSet, m_procedure->name);
    Interpreter& interpreter = *m_interpreter;
    if (interpreter.isRunning() || !interpreter.host())
        return interpreter.callProcedure(m_procedure, arguments);
    Value result;
    interpreter.host()->enterFromHost([&] { result = interpreter.callProcedure(m_procedure, arguments); });
    return result;
}

} // namespace plat::script
