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

// A property of a dispatch interface: its get and, when it can be written, its put.
void addProperty(TypeDefinition& type, DispId id, std::u16string name, VarType valueType, bool writable)
{
    type.functions.push_back(describeMember(id, name, InvokeKind::PropertyGet, valueType));
    if (writable)
        type.functions.push_back(describeMember(id, name, InvokeKind::PropertyPut, VT_VOID, {{u"newValue", valueType}}));
}

TypeLibraryDefinition libraryDefinition()
{
    TypeDefinition dispatch = describeDispatchInterface(player::dispatchId, u"_DPlayer",
        u"Dispatch interface for Player Control", TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE);
    addProperty(dispatch, playerDispatch::documentUrl, u"DocumentURL", VT_BSTR, true);
    addProperty(dispatch, playerDispatch::currentPage, u"CurrentPage", VT_BSTR, false);
    addProperty(dispatch, playerDispatch::mainEventHandler, u"MainEventHandler", VT_DISPATCH, true);
    addProperty(dispatch, playerDispatch::projectWindowWidth, u"ProjectWindowWidth", VT_I4, false);
    addProperty(dispatch, playerDispatch::projectWindowHeight, u"ProjectWindowHeight", VT_I4, false);
    dispatch.functions.push_back(describeMember(playerDispatch::nextPage, u"NextPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(describeMember(playerDispatch::prevPage, u"PrevPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(describeMember(playerDispatch::firstPage, u"FirstPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(describeMember(playerDispatch::lastPage, u"LastPage", InvokeKind::Function, VT_BOOL));
    dispatch.functions.push_back(
        describeMember(playerDispatch::gotoPage, u"GotoPage", InvokeKind::Function, VT_BOOL, {{u"pageName", VT_BSTR}}));
    dispatch.functions.push_back(describeMember(playerDispatch::reloadDocument, u"ReloadDocument", InvokeKind::Function, VT_VOID));
    dispatch.functions.push_back(describeMember(playerDispatch::resetDocument, u"ResetDocument", InvokeKind::Function, VT_VOID));
    dispatch.functions.push_back(describeMember(playerDispatch::aboutBox, u"AboutBox", InvokeKind::Function, VT_VOID));

    TypeDefinition events = describeDispatchInterface(player::eventsId, u"_DPlayerEvents",
        u"Event interface for Player Control");
    events.functions = {
        describeMember(playerEvents::onEnteringPage, u"OnEnteringPage", InvokeKind::Function, VT_VOID),
        describeMember(playerEvents::onExitingPage, u"OnExitingPage", InvokeKind::Function, VT_VOID),
    };

    TypeDefinition coclass = describeControlClass(playerControlClassId, u"Player", u"Player Control");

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

// The control and its property page, as the server registers them.
std::vector<ClassRegistration> serverClasses()
{
    ClassRegistration control;
    control.classId = playerControlClassId;
    control.userTypeName = "Player Control";
    control.threadingModel = "Apartment";
    control.progId = playerControlProgId;
    control.control = true;
    control.toolboxBitmap = 1;
    control.miscStatus = player::miscStatus;
    control.typeLibrary = player::libraryId;
    control.typeLibraryVersion = "1.0";

    ClassRegistration page;
    page.classId = player::propertyPageClassId;
    page.userTypeName = "Player Property Page";
    page.progId = player::propertyPageProgId;
    return {control, page};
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
    return answerTypeLibrary(libraryId, vn::player::libraryId, vn::library(), result);
}

extern "C" HRESULT DllRegisterServer()
{
    return registerServer(vn::library(), modulePathOf(reinterpret_cast<const void*>(&vn::moduleMarker)),
                          vn::serverClasses());
}

extern "C" HRESULT DllUnregisterServer()
{
    return unregisterServer(vn::player::libraryId, 1, 0, vn::library(), vn::serverClasses());
}
