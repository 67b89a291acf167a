#include "PlayerCtrlTestSupport.h"

#include "tools/teskpack/TeskDocumentWriter.h"

#include "control/PlugCompoCtrl.h"
#include "control/PlugCompoIds.h"
#include "core/HandOff.h"
#include "core/Vandrel.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Window.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/PathMapping.h"
#include "player/TeskObject.h"
#include "player/TeskPage.h"
#include "tools/teskpack/PlugCompoState.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/wait.h>

namespace playerctrl_test {

using namespace plat;

size_t EventLog::count(const std::string& line) const { return size_t(std::count(m_lines.begin(), m_lines.end(), line)); }

ContainerEvents::ContainerEvents(EventLog& log)
    : m_log(log)
{
    m_dispatchTable.method(u"OnEnteringPage", playerEvents::onEnteringPage, [this](DispatchCall&) {
        m_log.add("event OnEnteringPage");
        if (onEntering)
            onEntering();
        return S_OK;
    });
    m_dispatchTable.method(u"OnExitingPage", playerEvents::onExitingPage, [this](DispatchCall&) {
        m_log.add("event OnExitingPage");
        if (onExiting)
            onExiting();
        return S_OK;
    });
}

HostHandler::HostHandler(EventLog& log)
    : m_log(log)
{
    m_dispatchTable.method(u"Go", 1, [this](DispatchCall&) {
        m_log.add("host go");
        if (onGo)
            onGo();
        return S_OK;
    });
    m_dispatchTable.method(u"Ping", 2, [this](DispatchCall&) {
        m_log.add("host ping");
        return S_OK;
    });
}

void PlayerTest::SetUp()
{
    if (!activeDisplay())
        setDisplay(std::make_unique<HeadlessDisplay>());
    m_registry = std::make_unique<TemporaryRegistry>();
    m_responder = std::make_unique<ResponderScope>([this](const DialogRequest& request) -> std::optional<DialogAnswer> {
        switch (request.kind) {
        case DialogKind::MessageBox:
            m_log.add("box " + request.caption + " | " + request.text);
            return DialogAnswer::button(dialogId::ok);
        case DialogKind::About:
            m_log.add("about " + request.caption + " | " + request.text);
            return DialogAnswer::button(dialogId::ok);
        default:
            return std::nullopt;
        }
    });
    CreateParams params;
    params.style = ws::popup | ws::visible;
    params.rect = {0, 0, 640, 480};
    m_container = createWindow(params);
    ASSERT_TRUE(m_container);
}

void PlayerTest::TearDown()
{
    destroyPlayer();
    if (m_container)
        destroyWindow(m_container);
    m_responder.reset();
}

void PlayerTest::registerServers(bool withEngine)
{
    std::vector<std::string> libraries = {SCRIPT_LIBRARY, VNCORE_LIBRARY, PLAYER_LIBRARY};
    if (withEngine)
        libraries.push_back(VNMAIN_LIBRARY);
    for (const std::string& library : libraries)
        ASSERT_EQ(runCommand(std::string(VN_REGSVR) + " -s " + library), 0) << library;
}

CPlayerCtrl* PlayerTest::createPlayer(const Rect& rect)
{
    ControlSite::Placement placement;
    placement.style = ws::visible | ws::border;
    placement.rect = rect;
    placement.parent = m_container;
    placement.id = 998;
    EXPECT_EQ(ControlSite::create(playerControlProgId, placement, m_site), S_OK);
    if (!m_site)
        return nullptr;
    m_dispatch = m_site->dispatch();
    m_player = dynamic_cast<CPlayerCtrl*>(m_dispatch.get());
    m_events = makeObject<ContainerEvents>(m_log);
    auto container = InterfacePtr<IConnectionPointContainer>::query(m_site->control());
    InterfacePtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(player::eventsId, point.receive()), S_OK);
    uint32_t cookie = 0;
    EXPECT_EQ(point->Advise(m_events.get(), &cookie), S_OK);
    return m_player;
}

void PlayerTest::destroyPlayer()
{
    m_player = nullptr;
    m_dispatch.reset();
    if (m_site)
        m_site->destroy();
    m_site.reset();
    m_events.reset();
}

HRESULT PlayerTest::putUrl(const std::string& url)
{
    return setDispatchProperty(m_dispatch.get(), playerDispatch::documentUrl, Variant(std::u16string_view(utf16FromAnsi(url))));
}

std::string PlayerTest::url()
{
    Variant value;
    EXPECT_EQ(getDispatchProperty(m_dispatch.get(), playerDispatch::documentUrl, value), S_OK);
    return ansiFromUtf16(value.text());
}

std::string PlayerTest::currentPage()
{
    Variant value;
    EXPECT_EQ(getDispatchProperty(m_dispatch.get(), playerDispatch::currentPage, value), S_OK);
    return ansiFromUtf16(value.text());
}

int32_t PlayerTest::intProperty(DispId id)
{
    Variant value;
    EXPECT_EQ(getDispatchProperty(m_dispatch.get(), id, value), S_OK);
    EXPECT_EQ(value.type(), VT_I4);
    return value.i4();
}

bool PlayerTest::call(DispId id, std::vector<Variant> arguments)
{
    Variant result;
    EXPECT_EQ(invokeDispatch(m_dispatch.get(), id, DISPATCH_METHOD, std::move(arguments), &result), S_OK);
    EXPECT_EQ(result.type(), VT_BOOL);
    return result.type() == VT_BOOL && result.boolValue() != 0;
}

std::string PlayerTest::writeDocument(const TeskDocument& document, const std::string& name)
{
    const std::string path = platformPathFromHost(hostPath(name));
    EXPECT_TRUE(teskpack::TeskDocumentWriter::writeFiles(document, path));
    return path;
}

void PlayerTest::pump()
{
    MessageLoop loop;
    loop.pumpUntilIdle();
    // A command the engine queued in its idle pass, or a sink's event handed off there, runs at
    // the next pass, which a ticking refresh timer brings from its own thread some milliseconds
    // later: those passes are run here, so that what the page does next does not hang on the
    // timer's thread.
    for (int pass = 0; pass < 100; ++pass) {
        vn::Vandrel* manager = vn::Vandrel::existing();
        if (!manager || (manager->pendingCommandCount() == 0 && vn::HandOff::engine()->pendingCount() == 0))
            break;
        loop.pumpUntilIdle();
    }
}

PlayerTest::KestrunRun PlayerTest::runKestrun(const std::string& path, const std::string& settings)
{
    const std::string errors = hostPath("stderr.txt");
    const std::string shot = hostPath("shot.png");
    std::remove(shot.c_str());
    // The exit time counts from the process's start, its libraries' loading included (a few
    // hundred milliseconds on a busy machine, times over in a checking build): the page plays
    // before it comes.
    const std::string exitAfter = std::to_string(1000 * VN_BUILD_SLOWNESS);
    const std::string command = "cd '" + m_registry->folder() + "' && VN_DISPLAY=headless VN_EXIT_AFTER_MS=" + exitAfter + " VN_SCREENSHOT='"
        + shot + "' " + settings + " " + KESTRUN_PROGRAM + " '" + plat::mapPath(path) + "' 2>'" + errors + "'";
    KestrunRun run;
    run.status = runCommand(command);
    run.errors = readFile(errors);
    run.picture = vn::test::pngSize(shot);
    return run;
}

TeskHandler handler(const std::string& event, const std::string& body, const std::string& parameters)
{
    return TeskHandler {event, parameters, body};
}

TeskPageRecord page(const std::string& name, std::vector<TeskHandler> handlers, int32_t startFlag)
{
    TeskPageRecord record;
    record.name = name;
    record.handlers = std::move(handlers);
    record.startFlag = startFlag;
    return record;
}

TeskObjectRecord object(const std::string& classString, const std::string& name, const Rect& rect,
    std::vector<TeskHandler> handlers)
{
    TeskObjectRecord record;
    record.classString = classString;
    record.name = name;
    record.rectangle = rect;
    record.handlers = std::move(handlers);
    return record;
}

TeskDocument document(std::vector<TeskPageRecord> pages)
{
    TeskDocument result;
    result.version = 0.951;
    result.name = "Test project";
    result.windowWidth = 640;
    result.windowHeight = 480;
    result.mainPage = page("Main");
    result.pages = std::move(pages);
    return result;
}

void PlayedPlugCompoTest::SetUp()
{
    TestClock::enable(100000);
    PlayerTest::SetUp();
    registerServers();
    ASSERT_TRUE(createPlayer({0, 0, 400, 300}));
}

void PlayedPlugCompoTest::TearDown()
{
    PlayerTest::TearDown();
    TestClock::disable();
}

void PlayedPlugCompoTest::open(const TeskDocument& document)
{
    ASSERT_EQ(putUrl(writeDocument(document)), S_OK);
    pump();
}

Processor* plugCompoProcessor(TeskPage* page, size_t index)
{
    if (!page || page->objects().size() <= index || !page->objects()[index]->hasControl())
        return nullptr;
    InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::adopt(page->objects()[index]->controlDispatch());
    auto* control = dynamic_cast<CPlugCompoCtrl*>(dispatch.get());
    if (!control || !control->view())
        return nullptr;
    return control->view()->processor.get();
}

Ref<PlugObjSD> storedRecord(const char* typeName, std::initializer_list<std::pair<const char*, Ref<Obj>>> inputs)
{
    Ref<PlugObjSD> record = makeObj<PlugObjSD>();
    record->typeName = Str(typeName);
    Ref<AttribSeq> values = makeObj<AttribSeq>();
    for (const auto& [port, value] : inputs)
        values->elts.append(Ref<IAttribute>(makeObj<Attrib>(Str(port), value).get()));
    record->inAttribs = values;
    record->inNL = makeObj<NetList>();
    record->outNL = makeObj<NetList>();
    return record;
}

std::vector<uint8_t> plugCompoState(const std::string& name, const Rect& rect, const Ref<PlugObjSD>& record)
{
    teskpack::PlugCompoRecord presentation;
    presentation.id = teskpack::stableViewId(name);
    presentation.width = rect.width();
    presentation.height = rect.height();
    return teskpack::plugCompoState(rect.width(), rect.height(), teskpack::presentationText(presentation),
        recordToText(Ref<Obj>(record.get())).c_str());
}

namespace {

void addConnection(const Ref<NetList>& list, const std::string& peer, const StoredWire& wire)
{
    Ref<ConDef> entry = makeObj<ConDef>();
    entry->viewId = Str(teskpack::stableViewId(peer).c_str());
    entry->from = Str(wire.output.c_str());
    entry->to = Str(wire.input.c_str());
    list->conDefs.append(Ref<IConDef>(entry.get()));
}

} // namespace

TeskPageRecord plugCompoPage(const std::string& name, const std::vector<PlugCompoEntry>& controls,
    const std::vector<StoredWire>& wires)
{
    std::map<std::string, Ref<PlugObjSD>> records;
    for (const PlugCompoEntry& control : controls) {
        Ref<PlugObjSD> record = storedRecord(control.type.c_str(), {});
        for (const auto& [port, value] : control.inputs)
            record->inAttribs->elts.append(Ref<IAttribute>(makeObj<Attrib>(Str(port), value).get()));
        records[control.name] = record;
    }
    for (const StoredWire& wire : wires) {
        addConnection(Ref<NetList>(records.at(wire.from)->outNL.get()), wire.to, wire);
        addConnection(Ref<NetList>(records.at(wire.to)->inNL.get()), wire.from, wire);
    }
    TeskPageRecord result = page(name);
    int x = 0;
    for (const PlugCompoEntry& control : controls) {
        const Rect rect {x, 0, x + 40, 20};
        x += 45;
        TeskObjectRecord record = object(plugCompoClassText(), control.name, rect, control.handlers);
        record.state = plugCompoState(control.name, rect, records.at(control.name));
        result.objects.push_back(record);
    }
    return result;
}

std::string plugCompoClassText()
{
    std::string text = plugcompo::classId.text();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    if (text.front() != '{')
        text = "{" + text + "}";
    return text;
}

} // namespace playerctrl_test
