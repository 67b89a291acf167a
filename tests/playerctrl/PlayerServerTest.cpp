// The player server: self-registration read back from the registry, its type library, the
// control's dispatch interface (read-only properties, About box, property page) and its link
// to the engine object.
#include "PlayerCtrlTestSupport.h"

#include "mainobject/VandroInterfaces.h"
#include "platform/com/Activation.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/TypeLibrary.h"
#include "platform/gui/Paint.h"
#include "platform/gui/SystemColors.h"
#include "platform/gui/Window.h"
#include "platform/sys/CodePage.h"

using namespace plat;
using namespace playerctrl_test;

namespace {

std::u16string documentation(ITypeInfo* info, DispId id)
{
    BSTR text = nullptr;
    EXPECT_EQ(info->GetDocumentation(id, nullptr, &text, nullptr, nullptr), S_OK);
    std::u16string result(bstrView(text));
    bstrFree(text);
    return result;
}

class PlayerServer : public PlayerTest {};

TEST_F(PlayerServer, RegistersBothClassesUnderTheirProgIds)
{
    registerServers();
    Guid found;
    ASSERT_EQ(classIdFromProgId(playerControlProgId, found), S_OK);
    EXPECT_EQ(found, playerControlClassId);
    ASSERT_EQ(classIdFromProgId(player::propertyPageProgId, found), S_OK);
    EXPECT_EQ(found, player::propertyPageClassId);
    std::string path;
    ASSERT_EQ(inprocServerPath(playerControlClassId, path), S_OK);
    EXPECT_EQ(path, PLAYER_LIBRARY);

    // Unregistering removes the classes and the type library.
    ASSERT_EQ(runCommand(std::string(VN_REGSVR) + " -s -u " + PLAYER_LIBRARY), 0);
    EXPECT_NE(classIdFromProgId(playerControlProgId, found), S_OK);
    EXPECT_NE(classIdFromProgId(player::propertyPageProgId, found), S_OK);
    InterfacePtr<ITypeLib> library;
    EXPECT_EQ(loadRegisteredTypeLibrary(player::libraryId, 1, 0, 0, library.receive()), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(PlayerServer, TypeLibraryDescribesDispatchAndEventInterfaces)
{
    registerServers();
    InterfacePtr<ITypeLib> library;
    ASSERT_EQ(loadRegisteredTypeLibrary(player::libraryId, 1, 0, 0, library.receive()), S_OK);

    struct Member {
        const char16_t* name;
        DispId id;
    };
    const Member dispatchMembers[] = {
        {u"DocumentURL", 1}, {u"CurrentPage", 2}, {u"MainEventHandler", 3}, {u"ProjectWindowWidth", 4},
        {u"ProjectWindowHeight", 5}, {u"NextPage", 6}, {u"PrevPage", 7}, {u"FirstPage", 8}, {u"LastPage", 9},
        {u"GotoPage", 10}, {u"ReloadDocument", 11}, {u"ResetDocument", 12}, {u"AboutBox", -552},
    };
    const Member eventMembers[] = {{u"OnEnteringPage", 1}, {u"OnExitingPage", 2}};
    struct Interface {
        Guid guid;
        const char16_t* name;
        const char16_t* text;
        std::vector<Member> members;
    };
    const Interface interfaces[] = {
        {player::dispatchId, u"_DPlayer", u"Dispatch interface for Player Control",
         {std::begin(dispatchMembers), std::end(dispatchMembers)}},
        {player::eventsId, u"_DPlayerEvents", u"Event interface for Player Control",
         {std::begin(eventMembers), std::end(eventMembers)}},
    };
    for (const Interface& each : interfaces) {
        InterfacePtr<ITypeInfo> info = typeInfoOf(library.get(), each.guid);
        ASSERT_TRUE(info);
        BSTR name = nullptr;
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(bstrView(name), std::u16string_view(each.name));
        bstrFree(name);
        EXPECT_EQ(documentation(info.get(), MEMBERID_NIL), each.text);
        for (const Member& member : each.members) {
            const char16_t* names[] = {member.name};
            DispId id = 0;
            ASSERT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK) << utf8FromUtf16(member.name);
            EXPECT_EQ(id, member.id) << utf8FromUtf16(member.name);
        }
    }
    // GotoPage takes the page name.
    InterfacePtr<ITypeInfo> dispatchInfo = typeInfoOf(library.get(), player::dispatchId);
    BSTR names[2] = {};
    uint32_t count = 0;
    ASSERT_EQ(dispatchInfo->GetNames(playerDispatch::gotoPage, names, 2, &count), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(bstrView(names[1]), u"pageName");
    bstrFree(names[0]);
    bstrFree(names[1]);

    InterfacePtr<ITypeInfo> coclass = typeInfoOf(library.get(), playerControlClassId);
    ASSERT_TRUE(coclass);
    BSTR coclassName = nullptr;
    ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &coclassName, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(bstrView(coclassName), u"Player");
    bstrFree(coclassName);
    EXPECT_EQ(documentation(coclass.get(), MEMBERID_NIL), u"Player Control");
    // Default interface, then the default source interface.
    for (uint32_t index = 0; index < 2; ++index) {
        int32_t flags = 0;
        ASSERT_EQ(coclass->GetImplTypeFlags(index, &flags), S_OK);
        HRefType reference = 0;
        ASSERT_EQ(coclass->GetRefTypeOfImplType(index, &reference), S_OK);
        InterfacePtr<ITypeInfo> implemented;
        ASSERT_EQ(coclass->GetRefTypeInfo(reference, implemented.receive()), S_OK);
        const TypeAttributes* attributes = nullptr;
        ASSERT_EQ(implemented->GetTypeAttr(&attributes), S_OK);
        EXPECT_EQ(attributes->guid, index == 0 ? player::dispatchId : player::eventsId);
        EXPECT_EQ(flags, index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    }
}

TEST_F(PlayerServer, ControlAnswersItsTypeInformationAndRefusesReadOnlyPuts)
{
    registerServers();
    ASSERT_TRUE(createPlayer());
    uint32_t count = 0;
    ASSERT_EQ(dispatch()->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    for (DispId id : {playerDispatch::currentPage, playerDispatch::projectWindowWidth, playerDispatch::projectWindowHeight})
        EXPECT_EQ(setDispatchProperty(dispatch(), id, Variant(int32_t(5))), CTL_E_SETNOTSUPPORTED) << id;
    EXPECT_EQ(currentPage(), "");
    EXPECT_EQ(intProperty(playerDispatch::projectWindowWidth), 640);
    EXPECT_EQ(intProperty(playerDispatch::projectWindowHeight), 480);
    EXPECT_EQ(url(), "");
    // Navigation without a document moves nowhere.
    EXPECT_FALSE(call(playerDispatch::nextPage));
    EXPECT_FALSE(call(playerDispatch::firstPage));
    EXPECT_FALSE(call(playerDispatch::lastPage));
    EXPECT_FALSE(call(playerDispatch::gotoPage, {Variant(u"Main")}));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(PlayerServer, AboutBoxShowsTheControlsVersion)
{
    registerServers();
    ASSERT_TRUE(createPlayer());
    EXPECT_EQ(invokeDispatch(dispatch(), playerDispatch::aboutBox, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"about About Player Control | Player Control, Version 1.0"}));
}

TEST_F(PlayerServer, PropertyPageEditsTheDocumentUrl)
{
    registerServers();
    ASSERT_TRUE(createPlayer());
    TeskDocument doc = document({page("One", {handler("OnEnteringPage", "MsgBox \"one\"")})});
    const std::string path = writeDocument(doc);
    std::vector<std::string> seen;
    ResponderScope answers([&](const DialogRequest& request) -> std::optional<DialogAnswer> {
        if (request.kind != DialogKind::PropertyPage)
            return std::nullopt;
        seen.push_back(request.caption + " | " + request.text + " | " + request.value);
        DialogAnswer answer = DialogAnswer::button(seen.size() == 1 ? dialogId::ok : dialogId::cancel);
        answer.value = seen.size() == 1 ? path : "ignored.tsk";
        return answer;
    });
    auto object = InterfacePtr<IOleObject>::query(m_site->control());
    ASSERT_TRUE(object);
    ASSERT_EQ(object->DoVerb(OLEIVERB_PROPERTIES), S_OK);
    EXPECT_EQ(url(), path);
    EXPECT_EQ(currentPage(), "One");
    // Cancel leaves the value.
    ASSERT_EQ(object->DoVerb(OLEIVERB_PROPERTIES), S_OK);
    EXPECT_EQ(url(), path);
    EXPECT_EQ(seen, (std::vector<std::string> {"General | URL | ", "General | URL | " + path}));
}

TEST_F(PlayerServer, LinksTheEngineObjectWhenTheMainServerIsRegistered)
{
    registerServers(true);
    CPlayerCtrl* player = createPlayer();
    ASSERT_TRUE(player);
    ASSERT_NE(player->engine(), nullptr);
    // The paint asks the engine first, then fills the background with the window colour.
    setSystemColor(SystemColor::Window, rgb(10, 200, 30));
    invalidateRect(m_site->window(), nullptr, Erase::Yes);
    updateWindow(m_site->window());
    EXPECT_EQ(windowPixel(m_site->window(), Point {5, 5}), colorToPixel(rgb(10, 200, 30)));
    resetSystemColors();
}

TEST_F(PlayerServer, WorksWithoutEngineObject)
{
    registerServers(false);
    CPlayerCtrl* player = createPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->engine(), nullptr);
    invalidateRect(m_site->window(), nullptr, Erase::Yes);
    EXPECT_TRUE(updateWindow(m_site->window()));
}

} // namespace
