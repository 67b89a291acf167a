// The player control's tests: a registry of the test's own with the player, VNCore, VNMain and
// the script engine registered through regsvr; a container window that creates the player by
// its ProgID and records its events; message boxes and MsgBox lines recorded in the same log;
// documents written into a folder of the test's own.
#pragma once

#include "platform/com/TemporaryRegistry.h"
#include "tests/support/ProgramRun.h"

#include "player/PlayerControlIds.h"
#include "player/PlayerCtrl.h"
#include "player/TeskDocument.h"

#include "core/Processor.h"
#include "ide/StoredRecords.h"

#include "platform/com/ControlSite.h"
#include "platform/com/DispatchTable.h"
#include "platform/gui/controls/Responder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace vn {
class TeskPage;
}

namespace playerctrl_test {

using namespace vn;

// The exit status of a shell command; -1 when it did not end normally.
using vn::test::runCommand;
using vn::test::readFile;

// Every event the container hears and every box or dialog shown, in order: "event NAME",
// "box CAPTION | TEXT", "about TITLE | TEXT", "page CAPTION | LABEL | VALUE".
class EventLog {
public:
    void add(std::string line) { m_lines.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return m_lines; }
    // The lines added since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken(m_lines.begin() + long(m_taken), m_lines.end());
        m_taken = m_lines.size();
        return taken;
    }
    size_t count(const std::string& line) const;

private:
    std::vector<std::string> m_lines;
    size_t m_taken = 0;
};

// The container's sink of _DPlayerEvents; each event may run a host reaction after it is logged.
class ContainerEvents : public plat::DispatchObject<> {
public:
    explicit ContainerEvents(EventLog& log);
    std::function<void()> onEntering;
    std::function<void()> onExiting;

private:
    EventLog& m_log;
};

// A host object given as MainEventHandler: its method Go runs `onGo`; Ping logs "host ping".
class HostHandler : public plat::DispatchObject<> {
public:
    explicit HostHandler(EventLog& log);
    std::function<void()> onGo;

private:
    EventLog& m_log;
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the servers; false (with a failure) when regsvr refused one.
    void registerServers(bool withEngine = true);

    // A player created by its ProgID in the container window, with the event sink advised.
    CPlayerCtrl* createPlayer(const plat::Rect& rect = {0, 0, 400, 300});
    void destroyPlayer();
    plat::IDispatch* dispatch() const { return m_dispatch.get(); }

    // _DPlayer through IDispatch.
    plat::HRESULT putUrl(const std::string& url);
    std::string url();
    std::string currentPage();
    int32_t intProperty(plat::DispId id);
    bool call(plat::DispId id, std::vector<plat::Variant> arguments = {});

    // Writes the document into the test's folder; answers its platform path.
    std::string writeDocument(const TeskDocument& document, const std::string& name = "project.tsk");
    std::string hostPath(const std::string& name) const { return m_registry->folder() + "/" + name; }

    // Handles posted messages and idle passes (the deferred page moves, PlugCompo views).
    void pump();

    // kestrun played headless on a project from the test's folder, ending 1 s after its start
    // (5 s in a checking build), with a screenshot: its exit status, standard error and picture
    // size. The path is an engine path (as writeDocument gives it), put on the command line as
    // the system names the file; settings are more NAME=VALUE words for its environment.
    struct KestrunRun {
        int status = -1;
        std::string errors;
        plat::Size picture;
    };
    KestrunRun runKestrun(const std::string& path, const std::string& settings = "");

    std::unique_ptr<TemporaryRegistry> m_registry;
    EventLog m_log;
    std::unique_ptr<plat::ResponderScope> m_responder;
    plat::WindowHandle m_container;
    plat::InterfacePtr<plat::ControlSite> m_site;
    plat::InterfacePtr<plat::IDispatch> m_dispatch;
    plat::InterfacePtr<ContainerEvents> m_events;
    CPlayerCtrl* m_player = nullptr;
};

// A player of 400 x 300 made with every server registered, the test clock running: the
// fixture of the tests that play PlugCompo controls on real pages.
class PlayedPlugCompoTest : public PlayerTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the document, hands it to the player and lets the controls link their networks.
    void open(const TeskDocument& document);
};

// The processor that the PlugCompo control of the page's object carries; null when none.
Processor* plugCompoProcessor(TeskPage* page, size_t index = 0);

// The stored record of a processor of that type with these input values and no connections.
Ref<PlugObjSD> storedRecord(const char* typeName, std::initializer_list<std::pair<const char*, Ref<Obj>>> inputs);
// The saved state of a PlugCompo control named so, at that rectangle, with that stored record.
std::vector<uint8_t> plugCompoState(const std::string& name, const plat::Rect& rect, const Ref<PlugObjSD>& record);

// A PlugCompo control of a page: its name, processor type, stored input values and handlers.
struct PlugCompoEntry {
    std::string name;
    std::string type;
    std::vector<std::pair<const char*, Ref<Obj>>> inputs;
    std::vector<TeskHandler> handlers;
};
// A connection between two of them, stored at both of its ends as the player stores it.
struct StoredWire {
    std::string from;
    std::string output;
    std::string to;
    std::string input;
};
// A page of those controls side by side, with their records and connections written as the
// player itself stores them (not through teskpack, whose checks refuse faulty records).
TeskPageRecord plugCompoPage(const std::string& name, const std::vector<PlugCompoEntry>& controls,
    const std::vector<StoredWire>& wires);

// Document building blocks.
TeskHandler handler(const std::string& event, const std::string& body, const std::string& parameters = "");
TeskPageRecord page(const std::string& name, std::vector<TeskHandler> handlers = {}, int32_t startFlag = 0);
TeskObjectRecord object(const std::string& classString, const std::string& name, const plat::Rect& rect,
    std::vector<TeskHandler> handlers = {});
// A version 0.951 document with the pages given and everything else empty.
TeskDocument document(std::vector<TeskPageRecord> pages);

// The PlugCompo control's class id text in upper case (the player advises its events) and its ProgID.
std::string plugCompoClassText();
inline const char* plugCompoProgId() { return "VNCORE.PlugCompoCtrl.1"; }

} // namespace playerctrl_test
