// The player library as an in-process control server: the application object, the type
// library with _DPlayer, _DPlayerEvents and the coclass Player, self-registration of the
// control and its property page, and the class objects of both.
#include "player/PlayerControlIds.h"
#include "player/PlayerCtrl.h"
#include "player/PlayerPropPage.h"

#include "platform/com/Activation.h"
#include "platform/com/ModuleApplication.h"
#include "platform/com/Registration.h"
#include "platform/com/TypeLibrary.h"

using namespace plat;

namespace vn {

namespace {

FunctionDescription member(DispId id, std::u16string name, InvokeKind kind, VarType result,
    std::vector<std::pair<std::u16string, VarType>> parameters = {})
{
    FunctionDescription description;
    description.id = id;
    description.name = std::move(name);
    description.invokeKind = kind;
    for (auto& [parameterName, type] : parameters) {
        ParameterDescription parameter;
        parameter.name = parameterName;
        parameter.type = TypeDescription::of(type);
        description.parameters.push_back(std::move(parameter));
    }
    description.result = TypeDescription::of(result);
    return description;
}

// A property of a dispatch interface: its get and, when it can be written, its put.
void addProperty(TypeDefinition& type, DispId id, std::u16string name, VarType valueType, bool writable)
{
    type.functions.push_back(member(id, name, InvokeKind::PropertyGet, valueType));
    if (writable)
        type.functions.push_back(member(id, name, InvokeKind::PropertyPut, VT_VOID, {{u"newValue", valueType}}));
}

TypeLibraryDefinition libraryDefinition()
{
    TypeDefinition dispatch;
    dispatch.guid = player::dispatchId;
    dispatch.kind = TypeKind::Dispatch;
    dispatch.name = u"_DPlayer";
    dispatch.documentation = u"Dispatch interface for Player Control";
    dispatch.flags = TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE;
    addProperty(dispatch, playerDispatch::documentUrl, u"DocumentURL", VT_BSTR, true);
    addProperty(dispatch, playerDispatch::currentPage, u"CurrentPage", VT_BSTR, false);
    addProperty(dispatch, playerDispatch::mainEventHandler, u"MainEventHandler", VT_DISPATCH, true);
    addProperty(dispatch, playerDispatch::projectWindowWidth, u"ProjectWindowWidth", VT_I4, false);
    addProperty(dispatch, playerDispatch::projectWindowHeight, u"ProjectWindowHeight", VT_I4, false);
    dispatch.functions.push_back(member(playerDispatch::nextPage, u"NextPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(member(playerDispatch::prevPage, u"PrevPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(member(playerDispatch::firstPage, u"FirstPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(member(playerDispatch::lastPage, u"LastPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(
        member(playerDispatch::gotoPage, u"GotoPage", InvokeKind::Function, VT_BOOL, {{u"pageName", VT_BSTR}}));
    dispatch.functions.push_back(member(playerDispatch::reloadDocument, u"ReloadDocument", InvokeKind::Function, VT_VOID));
    dispatch.functions.push_back(member(playerDispatch::resetDocument, u"ResetDocument", InvokeKind::Function, VT_VOID));
    dispatch.functions.push_back(member(playerDispatch::aboutBox, u"AboutBox", InvokeKind::Function, VT_VOID));

    TypeDefinition events;
    events.guid = player::eventsId;
    events.kind = TypeKind::Dispatch;
    events.name = u"_DPlayerEvents";
    events.documentation = u"Event interface for Player Control";
    events.functions = {
        member(playerEvents::onEnteringPage, u"OnEnteringPage", InvokeKind::Function, VT_VOID),
        member(playerEvents::onExitingPage, u"OnExitingPage", InvokeKind::Function, VT_VOID),
    };

    TypeDefinition coclass;
    coclass.guid = playerControlClassId;
    coclass.kind = TypeKind::Coclass;
    coclass.name = u"Player";
    coclass.documentation = u"Player Control";
    coclass.flags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL;
    coclass.implemented = {ImplementedType{0, IMPLTYPEFLAG_FDEFAULT},
                           ImplementedType{1, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};

    TypeLibraryDefinition library;
    library.guid = player::libraryId;
    library.name = u"PLAYERLib";
    library.documentation = u"Player ActiveX Control module";
    library.helpFile = u"Player.hlp";
    library.types = {std::move(dispatch), std::move(events), std::move(coclass)};
    return library;
}

ITypeLib* library()
{
    static InterfacePtr<ITypeLib> s_library = createTypeLibrary(libraryDefinition());
    return s_library.get();
}

// The application object: the player hosts other controls (containment needs nothing more of
// this platform than the base initialisation).
class CPlayerApp : public ModuleApplication {
public:
    bool initInstance() override { return ModuleApplication::initInstance(); }
};

CPlayerApp s_application;

void moduleMarker() {}

ClassRegistration controlRegistration(const std::string& path)
{
    ClassRegistration registration;
    registration.classId = playerControlClassId;
    registration.userTypeName = "Player Control";
    registration.serverPath = path;
    registration.threadingModel = "Apartment";
    registration.progId = playerControlProgId;
    registration.control = true;
    registration.toolboxBitmap = 1;
    registration.miscStatus = player::miscStatus;
    registration.typeLibrary = player::libraryId;
    registration.typeLibraryVersion = "1.0";
    return registration;
}

ClassRegistration propertyPageRegistration(const std::string& path)
{
    ClassRegistration registration;
    registration.classId = player::propertyPageClassId;
    registration.userTypeName = "Player Property Page";
    registration.serverPath = path;
    registration.progId = player::propertyPageProgId;
    return registration;
}

} // namespace

} // namespace vn

extern "C" ModuleApplication* DllModuleApplication() { return &vn::s_application; }

extern "C" HRESULT DllGetClassObject(const Guid& classId, const Guid& iid, void** object)
{
    if (classId == vn::player::propertyPageClassId)
        return serveClassObject(classId, vn::player::propertyPageClassId, vn::CPlayerCtrl::serverModule(),
                                creatorOf<vn::CPlayerPropPage>(), iid, object);
    return serveClassObject(classId, vn::playerControlClassId, vn::CPlayerCtrl::serverModule(),
                            creatorOf<vn::CPlayerCtrl>(), iid, object);
}

extern "C" HRESULT DllCanUnloadNow() { return vn::CPlayerCtrl::serverModule().canUnloadNow(); }

extern "C" HRESULT DllGetTypeLibrary(const Guid& libraryId, ITypeLib** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    if (libraryId != vn::player::libraryId)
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
    if (failed(registerClass(vn::controlRegistration(path))) || failed(registerClass(vn::propertyPageRegistration(path))))
        return SELFREG_E_CLASS;
    return S_OK;
}

extern "C" HRESULT DllUnregisterServer()
{
    if (failed(unregisterTypeLibrary(vn::player::libraryId, 1, 0, vn::library())))
        return SELFREG_E_TYPELIB;
    const HRESULT control = unregisterClass(vn::playerControlClassId, vn::playerControlProgId);
    const HRESULT page = unregisterClass(vn::player::propertyPageClassId, vn::player::propertyPageProgId);
    if (failed(control) || failed(page))
        return SELFREG_E_CLASS;
    return S_OK;
}
