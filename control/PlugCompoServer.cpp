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

TypeLibraryDefinition libraryDefinition()
{
    TypeDefinition dispatch = describeDispatchInterface(plugcompo::dispatchId, u"_DPlugCompo",
        u"Dispatch interface for PlugCompo Control", TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE);
    dispatch.functions = {
        describeMember(plugcompo::injectSignal, u"InjectSignal", InvokeKind::Function, VT_VOID),
        describeMember(plugcompo::injectBoolean, u"InjectBoolean", InvokeKind::Function, VT_VOID, {{u"Val", VT_I4}}),
        describeMember(plugcompo::injectInteger, u"InjectInteger", InvokeKind::Function, VT_VOID, {{u"Val", VT_I4}}),
        describeMember(plugcompo::injectReal, u"InjectReal", InvokeKind::Function, VT_VOID, {{u"Val", VT_R8}}),
        describeMember(plugcompo::injectText, u"InjectText", InvokeKind::Function, VT_VOID, {{u"Val", VT_BSTR}}),
    };

    TypeDefinition events = describeDispatchInterface(plugcompo::eventsId, u"_DPlugCompoEvents",
        u"Event interface for PlugCompo Control");
    events.functions = {
        describeMember(plugcompo::insertControl, u"InsertControl", InvokeKind::Function, VT_VOID,
                       {{u"ClassID", VT_BSTR}, {u"Mode", VT_I2}, {u"Width", VT_I2}, {u"Height", VT_I2}}),
        describeMember(plugcompo::sendSignal, u"SendSignal", InvokeKind::Function, VT_VOID),
        describeMember(plugcompo::sendBoolean, u"SendBoolean", InvokeKind::Function, VT_VOID, {{u"Val", VT_I4}}),
        describeMember(plugcompo::sendInteger, u"SendInteger", InvokeKind::Function, VT_VOID, {{u"Val", VT_I4}}),
        describeMember(plugcompo::sendReal, u"SendReal", InvokeKind::Function, VT_VOID, {{u"Val", VT_R8}}),
        describeMember(plugcompo::sendText, u"SendText", InvokeKind::Function, VT_VOID, {{u"Val", VT_BSTR}}),
    };

    TypeDefinition coclass = describeControlClass(plugcompo::classId, u"PlugCompo", u"PlugCompo Control");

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

// The PlugCompo control, as the server registers it.
std::vector<ClassRegistration> serverClasses()
{
    ClassRegistration control;
    control.classId = plugcompo::classId;
    control.userTypeName = "PlugCompo Control";
    control.threadingModel = "Apartment";
    control.progId = plugcompo::progId;
    control.control = true;
    control.toolboxBitmap = 1;
    control.miscStatus = plugcompo::miscStatus;
    control.typeLibrary = plugcompo::libraryId;
    control.typeLibraryVersion = "1.0";
    return {control};
}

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
    return answerTypeLibrary(libraryId, vn::plugcompo::libraryId, vn::library(), result);
}

extern "C" HRESULT DllRegisterServer()
{
    return registerServer(vn::library(), modulePathOf(reinterpret_cast<const void*>(&vn::moduleMarker)),
                          vn::serverClasses());
}

extern "C" HRESULT DllUnregisterServer()
{
    return unregisterServer(vn::plugcompo::libraryId, 1, 0, vn::library(), vn::serverClasses());
}
