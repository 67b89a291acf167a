// The player's document life cycle: DocumentURL before and after the window exists, blank
// values, failed opens, the project window size, missing controls, reload and reset.
#include "PlayerCtrlTestSupport.h"

#include "tools/teskpack/TeskDocumentWriter.h"

#include "platform/com/Activation.h"
#include "platform/com/Stream.h"
#include "platform/gui/Window.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/FatalLog.h"
#include "platform/sys/PathMapping.h"
#include "player/TeskPage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace plat;
using namespace playerctrl_test;

namespace {

// A container site of the test's own, so that properties can be set between the control's
// initialisation and its activation.
class BareSite : public ComObject<IControlSite> {
public:
    explicit BareSite(WindowHandle parent)
        : m_parent(parent)
    {
    }
    HRESULT GetWindowContext(WindowHandle* parent, Rect* position, int32_t* childId) override
    {
        *parent = m_parent;
        *position = Rect {0, 0, 300, 200};
        *childId = 5;
        return S_OK;
    }
    HRESULT OnPosRectChange(const Rect&) override { return S_OK; }
    HRESULT OnFocus(bool) override { return S_OK; }
    HRESULT OnInPlaceActivate() override { return S_OK; }
    HRESULT OnInPlaceDeactivate() override { return S_OK; }

private:
    WindowHandle m_parent;
};

class PlayerDocument : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        registerServers();
    }
    // One page "One" (entering box) after a document handler box "loaded".
    TeskDocument announcingDocument()
    {
        TeskDocument doc = document({page("One", {handler("OnEnteringPage", "MsgBox \"enter One\"")}),
                                     page("Two", {handler("OnEnteringPage", "MsgBox \"enter Two\"")})});
        doc.handlers = {handler("OnLoadDocument", "MsgBox \"loaded \" & TeskDocument.Name")};
        return doc;
    }
    const std::vector<std::string> announced {"box VBScript | loaded Test project", "box VBScript | enter One",
                                              "event OnEnteringPage"};
};

TEST_F(PlayerDocument, UrlSetBeforeTheWindowExistsIsOpenedOnceAtCreation)
{
    const std::string path = writeDocument(announcingDocument());
    InterfacePtr<IUnknown> control;
    ASSERT_EQ(createInstance(playerControlClassId, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, control.receiveVoid()), S_OK);
    auto object = InterfacePtr<IOleObject>::query(control.get());
    auto persist = InterfacePtr<IPersistStreamInit>::query(control.get());
    auto inPlace = InterfacePtr<IOleInPlaceObject>::query(control.get());
    m_dispatch = InterfacePtr<IDispatch>::query(control.get());
    auto* player = dynamic_cast<CPlayerCtrl*>(m_dispatch.get());
    ASSERT_TRUE(object && persist && inPlace && player);
    auto site = makeObject<BareSite>(m_container);
    ASSERT_EQ(object->SetClientSite(site.get()), S_OK);
    ASSERT_EQ(persist->InitNew(), S_OK);

    // Only remembered, as given.
    ASSERT_EQ(putUrl(path), S_OK);
    EXPECT_EQ(url(), path);
    EXPECT_EQ(currentPage(), "");
    EXPECT_TRUE(m_log.take().empty());
    EXPECT_TRUE(player->isModified());

    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_TRUE(player->isWindowReady());
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | loaded Test project", "box VBScript | enter One"}))
        << "the container's sink is not advised yet";
    EXPECT_EQ(url(), path);
    EXPECT_EQ(currentPage(), "One");
    EXPECT_FALSE(player->isModified());
    EXPECT_FALSE(windowStyle(player->window()) & ws::border);

    // Window destruction deletes the pages without events; the URL stays, and a new window
    // opens the document again.
    ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_FALSE(player->isWindowReady());
    EXPECT_TRUE(player->pages().empty());
    EXPECT_EQ(currentPage(), "");
    EXPECT_EQ(url(), path);
    EXPECT_TRUE(m_log.take().empty());
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | loaded Test project", "box VBScript | enter One"}));

    // The stored properties carry the URL; loaded before a window exists it is only kept.
    auto store = std::make_shared<VectorByteStore>();
    ASSERT_EQ(persist->Save(createStreamOnStore(store).get(), true), S_OK);
    inPlace->InPlaceDeactivate();
    object->Close(OLECLOSE_NOSAVE);
    object->SetClientSite(nullptr);
    m_dispatch.reset();

    InterfacePtr<IUnknown> second;
    ASSERT_EQ(createInstance(playerControlClassId, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, second.receiveVoid()), S_OK);
    auto secondPersist = InterfacePtr<IPersistStreamInit>::query(second.get());
    auto secondObject = InterfacePtr<IOleObject>::query(second.get());
    m_dispatch = InterfacePtr<IDispatch>::query(second.get());
    ASSERT_EQ(secondObject->SetClientSite(site.get()), S_OK);
    ASSERT_EQ(secondPersist->Load(createStreamOnStore(store).get()), S_OK);
    EXPECT_EQ(url(), path);
    EXPECT_TRUE(m_log.take().empty());
    ASSERT_EQ(secondObject->DoVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
    EXPECT_EQ(currentPage(), "One");
    EXPECT_EQ(m_log.take().size(), 2u);
    // Loaded while the window is ready, the value opens at once.
    ASSERT_EQ(secondPersist->Load(createStreamOnStore(store).get()), S_OK);
    EXPECT_EQ(m_log.take().size(), 2u);
    InterfacePtr<IOleInPlaceObject>::query(second.get())->InPlaceDeactivate();
    secondObject->Close(OLECLOSE_NOSAVE);
    secondObject->SetClientSite(nullptr);
}

TEST_F(PlayerDocument, DocumentThatFailsAtWindowCreationIsReportedAndReset)
{
    std::vector<uint8_t> contents = teskpack::TeskDocumentWriter::contents(announcingDocument());
    contents.resize(contents.size() / 2);
    const std::string broken = platformPathFromHost(hostPath("broken.tsk"));
    ASSERT_TRUE(teskpack::TeskDocumentWriter::writeBytes(broken, teskpack::TeskDocumentWriter::compoundFile(contents)));
    struct Case {
        std::string path;
        std::vector<std::string> boxes;
        size_t loggedLines; // a failure the player swallows leaves its line in the fatal log
    };
    const Case cases[] = {
        {broken, {"box Player | Error in project loading"}, 1},
        {platformPathFromHost(hostPath("absent.tsk")), {}, 0},
    };
    const std::string log = hostPath("fatal.lst");
    const char* oldLog = std::getenv("VN_FATAL_LOG");
    const std::string keptLog = oldLog ? oldLog : "";
    setenv("VN_FATAL_LOG", log.c_str(), 1);
    auto site = makeObject<BareSite>(m_container);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        std::remove(log.c_str());
        restartFatalLogForTest();
        InterfacePtr<IUnknown> control;
        ASSERT_EQ(createInstance(playerControlClassId, nullptr, CLSCTX_INPROC_SERVER, IUnknown::iid, control.receiveVoid()), S_OK);
        auto object = InterfacePtr<IOleObject>::query(control.get());
        m_dispatch = InterfacePtr<IDispatch>::query(control.get());
        ASSERT_EQ(object->SetClientSite(site.get()), S_OK);
        ASSERT_EQ(InterfacePtr<IPersistStreamInit>::query(control.get())->InitNew(), S_OK);
        ASSERT_EQ(putUrl(test.path), S_OK);
        ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE), S_OK);
        EXPECT_EQ(m_log.take(), test.boxes);
        std::ifstream logged(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(logged, line);)
            lines.push_back(line);
        EXPECT_EQ(lines.size(), test.loggedLines);
        EXPECT_EQ(url(), "");
        EXPECT_EQ(currentPage(), "");
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        m_dispatch.reset();
    }
    if (keptLog.empty())
        unsetenv("VN_FATAL_LOG");
    else
        setenv("VN_FATAL_LOG", keptLog.c_str(), 1);
    restartFatalLogForTest();
}

TEST_F(PlayerDocument, UrlSetWhileTheWindowIsReadyOpensTheTrimmedPathAtOnce)
{
    const std::string path = writeDocument(announcingDocument());
    ASSERT_TRUE(createPlayer());
    ASSERT_EQ(putUrl(" \t" + path + "  "), S_OK);
    EXPECT_EQ(m_log.take(), announced);
    EXPECT_EQ(url(), path);
    EXPECT_EQ(currentPage(), "One");
    EXPECT_TRUE(m_player->isModified());
    // A size change takes the border away.
    m_site->setRect({0, 0, 500, 300});
    EXPECT_FALSE(windowStyle(m_site->window()) & ws::border);

    // Blank values change nothing: the document stays open.
    for (const char* blank : {"", "   ", "\t\r\n"}) {
        ASSERT_EQ(putUrl(blank), S_OK);
        EXPECT_EQ(url(), path);
        EXPECT_EQ(currentPage(), "One");
    }
    EXPECT_TRUE(m_log.take().empty());
}

TEST_F(PlayerDocument, FailedOpensResetThePlayer)
{
    ASSERT_TRUE(createPlayer());
    const std::string good = writeDocument(announcingDocument());

    TeskDocument sideFiles = announcingDocument();
    sideFiles.storageMode = 2;
    const std::string withoutExtension = writeDocument(sideFiles, "project");
    const std::string missingSideFiles = writeDocument(sideFiles, "lonely.prj");
    std::remove(hostPath("lonely.mas").c_str());

    std::vector<uint8_t> contents = teskpack::TeskDocumentWriter::contents(announcingDocument());
    contents.resize(contents.size() / 2);
    const std::string shortPath = hostPath("short.tsk");
    ASSERT_TRUE(teskpack::TeskDocumentWriter::writeBytes(platformPathFromHost(shortPath), teskpack::TeskDocumentWriter::compoundFile(contents)));
    std::ofstream(hostPath("plain.tsk")) << "not a compound file";

    struct Case {
        std::string path;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {platformPathFromHost(hostPath("nothing-here.tsk")), {}},
        {platformPathFromHost(hostPath("plain.tsk")), {}},
        {platformPathFromHost(shortPath), {}},
        {missingSideFiles, {}},
        {withoutExtension, {"box Player | Unable to load file: wrong file name"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        ASSERT_EQ(putUrl(good), S_OK);
        ASSERT_EQ(currentPage(), "One");
        m_log.take();
        ASSERT_EQ(putUrl(test.path), S_OK);
        EXPECT_EQ(m_log.take(), test.boxes);
        EXPECT_EQ(url(), "");
        EXPECT_EQ(currentPage(), "");
        EXPECT_TRUE(m_player->pages().empty());
        EXPECT_EQ(m_player->mainPage(), nullptr);
        EXPECT_EQ(m_player->documentName(), u"");
    }
}

TEST_F(PlayerDocument, EmptyContentsOpensWithoutPages)
{
    ASSERT_TRUE(createPlayer());
    const std::string path = platformPathFromHost(hostPath("empty.tsk"));
    ASSERT_TRUE(teskpack::TeskDocumentWriter::writeBytes(path, teskpack::TeskDocumentWriter::compoundFile({})));
    ASSERT_EQ(putUrl(path), S_OK);
    EXPECT_EQ(url(), path);
    EXPECT_EQ(currentPage(), "");
    EXPECT_FALSE(call(playerDispatch::firstPage));
    EXPECT_TRUE(m_log.lines().empty());
}

TEST_F(PlayerDocument, ProjectWindowSizeComesFromTheDocumentAndOutlivesClearing)
{
    ASSERT_TRUE(createPlayer());
    struct Case {
        double version;
        int32_t width, height; // what the player reports afterwards
    };
    // Each document asks for 800 x 600 when its version has the fields; the player starts at 640 x 480.
    const Case cases[] = {{0.94, 640, 480}, {0.95, 800, 600}, {0.90, 800, 600}, {0.951, 800, 600}};
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.version);
        TeskDocument doc = announcingDocument();
        doc.version = test.version;
        doc.windowWidth = 800;
        doc.windowHeight = 600;
        ASSERT_EQ(putUrl(writeDocument(doc, "size" + std::to_string(index++) + ".tsk")), S_OK);
        EXPECT_EQ(currentPage(), "One");
        EXPECT_EQ(intProperty(playerDispatch::projectWindowWidth), test.width);
        EXPECT_EQ(intProperty(playerDispatch::projectWindowHeight), test.height);
    }
    EXPECT_EQ(invokeDispatch(dispatch(), playerDispatch::resetDocument, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(url(), "");
    EXPECT_EQ(intProperty(playerDispatch::projectWindowWidth), 800);
    EXPECT_EQ(intProperty(playerDispatch::projectWindowHeight), 600);
}

TEST_F(PlayerDocument, MissingControlsAreReportedOnceAndDropped)
{
    TeskDocument doc = announcingDocument();
    doc.mainPage->objects.push_back(object("NOSUCH.Control.1", "Ghost", {0, 0, 10, 10}));
    doc.pages[0].objects.push_back(object(plugCompoProgId(), "Real", {10, 10, 60, 40}));
    doc.pages[0].objects.push_back(object("{00000000-1111-2222-3333-444444444444}", "Gone", {0, 0, 10, 10}));
    doc.pages[1].objects.push_back(object("NOSUCH.Control.1", "Ghost2", {0, 0, 10, 10}));
    ASSERT_TRUE(createPlayer());
    ASSERT_EQ(putUrl(writeDocument(doc)), S_OK);
    std::vector<std::string> expected = {"box Tesk Player Error | Error loading the project: missing controls"};
    expected.insert(expected.end(), announced.begin(), announced.end());
    EXPECT_EQ(m_log.take(), expected);
    ASSERT_EQ(m_player->pages().size(), 2u);
    ASSERT_EQ(m_player->pages()[0]->objects().size(), 1u);
    EXPECT_EQ(m_player->pages()[0]->objects()[0]->name(), u"Real");
    EXPECT_TRUE(m_player->pages()[0]->objects()[0]->hasControl());
    EXPECT_TRUE(m_player->pages()[1]->objects().empty());
    EXPECT_TRUE(m_player->mainPage()->objects().empty());
}

TEST_F(PlayerDocument, ReloadAndResetClearTheDocument)
{
    ASSERT_TRUE(createPlayer());
    // Without a document both do nothing.
    EXPECT_EQ(invokeDispatch(dispatch(), playerDispatch::reloadDocument, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(invokeDispatch(dispatch(), playerDispatch::resetDocument, DISPATCH_METHOD, {}), S_OK);
    EXPECT_TRUE(m_log.take().empty());

    const std::string path = writeDocument(announcingDocument());
    ASSERT_EQ(putUrl(path), S_OK);
    ASSERT_TRUE(call(playerDispatch::nextPage));
    EXPECT_EQ(currentPage(), "Two");
    m_log.take();
    // Reload: loaded again from the start page, without leaving events.
    EXPECT_EQ(invokeDispatch(dispatch(), playerDispatch::reloadDocument, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(m_log.take(), announced);
    EXPECT_EQ(currentPage(), "One");
    EXPECT_EQ(url(), path);
    // Reset: no page, no handler, no event.
    EXPECT_EQ(invokeDispatch(dispatch(), playerDispatch::resetDocument, DISPATCH_METHOD, {}), S_OK);
    EXPECT_TRUE(m_log.take().empty());
    EXPECT_EQ(url(), "");
    EXPECT_EQ(currentPage(), "");
    EXPECT_EQ(m_player->documentName(), u"");
    EXPECT_EQ(m_player->headerValue(), TeskDocument::defaultHeaderValue);
}

TEST_F(PlayerDocument, AnotherDocumentDoesNotRunTheHandlersOfTheFirst)
{
    ASSERT_TRUE(createPlayer());
    ASSERT_EQ(putUrl(writeDocument(announcingDocument(), "first.tsk")), S_OK);
    m_log.take();
    TeskDocument quiet = document({page("Alone")});
    ASSERT_EQ(putUrl(writeDocument(quiet, "second.tsk")), S_OK);
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"event OnEnteringPage"}));
    EXPECT_EQ(currentPage(), "Alone");
}

} // namespace

namespace {

// TeskDocument.Path: the folder of the document, absolute and in the host's form ("/home/me/x",
// one separator throughout), from the first handler on, however the document was named (in full, from the current folder, or by its
// name alone); so a page finds the files beside its document from any working folder.
TEST_F(PlayerDocument, ScriptsFindTheDocumentsFolder)
{
    ASSERT_TRUE(createPlayer());
    TeskDocument doc = document({page("One", {handler("OnEnteringPage", "MsgBox \"entered \" & TeskDocument.Path")})});
    doc.handlers = {handler("OnLoadDocument", "MsgBox \"loaded \" & TeskDocument.Path")};
    const std::string full = writeDocument(doc);
    const std::filesystem::path folder = m_registry->folder();
    const std::string hostFolder = folder.string();
    ASSERT_EQ(hostFolder.find('\\'), std::string::npos);
    struct Case {
        const char* what;
        std::filesystem::path workingFolder;
        std::string url;
    };
    const Case cases[] = {
        {"in full", "/", full},
        {"from the current folder", folder.parent_path(), folder.filename().string() + "\\project.tsk"},
        {"by its name alone", folder, "project.tsk"},
    };
    const std::filesystem::path before = std::filesystem::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::current_path(c.workingFolder);
        ASSERT_EQ(putUrl(c.url), S_OK);
        std::filesystem::current_path(before);
        EXPECT_EQ(url(), c.url);
        EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | loaded " + hostFolder,
                                                           "box VBScript | entered " + hostFolder,
                                                           "event OnEnteringPage"}));
    }
}

} // namespace
