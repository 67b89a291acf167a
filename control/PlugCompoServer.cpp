// The VNCore library as an in-process control server: its type library VNCORELib, the
// application object, self-registration and the class object of the PlugCompo control.
#include "control/PlugCompoCtrl.h"
#include "control/PlugCompoIds.h"
#include "core/Vandrel.h"
#include "platform/com/Activation.h"
#include "platform/com/ModuleApplication.h"
#include "platform/com/Registration.h"
#include "platform/com/TypeLibrary.h"

using namespace plat;

namespace vn {

namespace {

FunctionDescription member(DispId id, std::u16string name, std::vector<std::pair<std::u16string, VarType>> parameters)
{
    FunctionDescription description;
    description.id = id;
    description.name = std::move(name);
    description.invokeKind = InvokeKind::Function;
    for (auto& [parameterName, type] : parameters) {
        ParameterDescription parameter;
        parameter.name = parameterName;
        parameter.type = TypeDescription::of(type);
        description.parameters.push_back(std::move(parameter));
    }
    description.result = TypeDescription::of(VT_VOID);
    return description;
}

TypeLibraryDefinition libraryDefinition()
{
    TypeDefinition dispatch;
    dispatch.guid = plugcompo::dispatchId;
    dispatch.kind = TypeKind::Dispatch;
    dispatch.name = u"_DPlugCompo";
    dispatch.documentation = u"Dispatch interface for PlugCompo Control";
    dispatch.flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE;
    dispatch.functions = {
        member(plugcompo::injectSignal, u"InjectSignal", {}),
        member(plugcompo::injectBoolean, u"InjectBoolean", {{u"Val", VT_I4}}),
        member(plugcompo::injectInteger, u"InjectInteger", {{u"Val", VT_I4}}),
        member(plugcompo::injectReal, u"InjectReal", {{u"Val", VT_R8}}),
        member(plugcompo::injectText, u"InjectText", {{u"Val", VT_BSTR}}),
    };

    TypeDefinition events;
    events.guid = plugcompo::eventsId;
    events.kind = TypeKind::Dispatch;
    events.name = u"_DPlugCompoEvents";
    events.documentation = u"Event interface for PlugCompo Control";
    events.functions = {
        member(plugcompo::insertControl, u"InsertControl",
               {{u"ClassID", VT_BSTR}, {u"Mode", VT_I2}, {u"Width", VT_I2}, {u"Height", VT_I2}}),
        member(plugcompo::sendSignal, u"SendSignal", {}),
        member(plugcompo::sendBoolean, u"SendBoolean", {{u"Val", VT_I4}}),
        member(plugcompo::sendInteger, u"SendInteger", {{u"Val", VT_I4}}),
        member(plugcompo::sendReal, u"SendReal", {{u"Val", VT_R8}}),
        member(plugcompo::sendText, u"SendText", {{u"Val", VT_BSTR}}),
    };

    TypeDefinition coclass;
    coclass.guid = plugcompo::classId;
    coclass.kind = TypeKind::Coclass;
    coclass.name = u"PlugCompo";
    coclass.documentation = u"PlugCompo Control";
    coclass.flags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL;
    coclass.implemented = {ImplementedType{0, IMPLTYPEFLAG_FDEFAULT},
                           ImplementedType{1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};

    TypeLibraryDefinition library;
    library.guid = plugcompo::libraryId;
    library.name = u"VNCORELib";
    library.documentation = u"VNCore ActiveX Control module";
    library.helpFile = u"VNCore.hlp";
    library.types = {std::move(dispatch), std::move(events), std::move(coclass)};
    return library;
}

ITypeLib* library()
{
    static InterfacePtr<ITypeLib> s_library = createTypeLibrary(libraryDefinition());
    return s_library.get();
}

// The application object: when the library unloads, the engine manager stops and goes.
class CVNCoreApp : public ModuleApplication {
public:
    int exitInstance() override
    {
        getVandrel()->shutdown();
        Vandrel::destroy();
        return 0;
    }
};

CVNCoreApp s_application;

void moduleMarker() {}

} // namespace

} // namespace vn

extern "C" ModuleApplication* DllModuleApplication() { return &vn::s_application; }

extern "C" HRESULT DllGetClassObject(const Guid& classId, const Guid& iid, void** object)
{
    return serveClassObject(classId, vn::plugcompo::classId, vn::CPlugCompoCtrl::serverModule(),
                            creatorOf<vn::CPlugCompoCtrl>(), iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return vn::CPlugCompoCtrl::serverModule().canUnloadNow(); }

extern "C" HRESULT DllGetTypeLibrary(const Guid& libraryId, ITypeLib** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (libraryId != vn::plugcompo::libraryId)
        return TYPE_E_LIBNOTREGISTERED;
    vn::library()->AddRef();
    *result = vn::library();
    return S_OK;
}

extern "C" HRESULT DllRegisterServer()
{
    const std::string path = modulePathOf(reinterpret_cast<const void*>(&vn::moduleMarker));
    if (failed(registerTypeLibrary(vn::library(), path)))
        return SELFREG_E_TYPELIB;
    ClassRegistration registration;
    registration.classId = vn::plugcompo::classId;
    registration.userTypeName = "PlugCompo Control";
    registration.serverPath = path;
    registration.threadingModel = "Apartment";
    registration.progId = vn::plugcompo::progId;
    registration.control = true;
    registration.toolboxBitmap = 1;
    registration.miscStatus = vn::plugcompo::miscStatus;
    registration.typeLibrary = vn::plugcompo::libraryId;
    registration.typeLibraryVersion = "1.0";
    if (failed(registerClass(registration)))
        return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" HRESULT DllUnregisterServer()
{
    if (failed(unregisterTypeLibrary(vn::plugcompo::libraryId, 1, 0, vn::library())))
        return SELFREG_E_TYPELIB;
    if (failed(unregisterClass(vn::plugcompo::classId, vn::plugcompo::progId)))
        return SELFREG_E_CLASS;
    return S_OK;
}
