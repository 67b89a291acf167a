// Between the interpreter's Values and the component layer: conversions to and from Variant,
// host dispatch objects seen as ScriptObjects (HostObject), script objects handed to the host
// as dispatch objects (ObjectDispatch), and failed calls turned into script errors.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptObject.h"

namespace plat::script {

Variant toVariant(const Value& value);
Value fromVariant(const Variant& variant);
// The interface of a script object for the host: the host object itself for a HostObject.
InterfacePtr<IDispatch> dispatchOf(const std::shared_ptr<ScriptObject>& object);
// The script object for a host object (null for a null pointer).
std::shared_ptr<ScriptObject> objectOf(IDispatch* dispatch);

// The script error for a failed dispatch call.
ScriptError errorFromCall(HRESULT result, const ExcepInfo& exception, std::u16string_view member);
// Fills `exception` from a script error (scode, description, source).
void fillException(const ScriptError& error, ExcepInfo& exception);

class HostObject : public ScriptObject {
public:
    explicit HostObject(InterfacePtr<IDispatch> dispatch);

    std::optional<int32_t> memberId(std::u16string_view name) override;
    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override;
    const void* identity() const override { return m_identity; }
    IDispatch* dispatch() const { return m_dispatch.get(); }

private:
    InterfacePtr<IDispatch> m_dispatch;
    const void* m_identity;
};

} // namespace plat::script
