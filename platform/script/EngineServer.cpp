// This library as an in-process server of one class: the engine for the language "VBScript".
#include "platform/com/Activation.h"
#include "platform/com/Registration.h"
#include "platform/script/ScriptEngine.h"

namespace plat::script {

HRESULT registerScriptEngine()
{
    ClassRegistration registration;
    registration.classId = CLSID_ScriptEngine;
    registration.userTypeName = "VB Script Language";
    registration.serverPath = modulePathOf(reinterpret_cast<const void*>(&registerScriptEngine));
    registration.threadingModel = "Both";
    registration.progId = std::string(languageName);
    return registerClass(registration);
}

HRESULT unregisterScriptEngine() { return unregisterClass(CLSID_ScriptEngine, std::string(languageName)); }

} // namespace plat::script

extern "C" {

plat::HRESULT DllGetClassObject(const plat::Guid& classId, const plat::Guid& iid, void** object)
{
    return plat::serveClassObject(classId, plat::CLSID_ScriptEngine, plat::script::scriptServerModule(),
        [](const plat::Guid& wanted, void** made) -> plat::HRESULT {
            auto engine = plat::makeObject<plat::script::ScriptEngine>();
            return engine->QueryInterface(wanted, made);
        },
        iid, object);
}

plat::HRESULT DllCanUnloadNow() { return plat::script::scriptServerModule().canUnloadNow(); }
plat::HRESULT DllRegisterServer() { return plat::script::registerScriptEngine(); }
plat::HRESULT DllUnregisterServer() { return plat::script::unregisterScriptEngine(); }
}
