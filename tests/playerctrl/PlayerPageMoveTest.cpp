// Page moves asked by page scripts run when the outermost event returns, at once: two Starters
// on one page fire their sinks' events in one idle pass; the first handler's move leaves the
// page before the second event can run, so the second handler never runs and asks for nothing.
// A move asked inside a nested event waits for the outermost event to return. A GotoPage that
// names no page does nothing and leaves one fatal-log line naming the name.
#include "PlayerCtrlTestSupport.h"

#include "control/PlugCompoCtrl.h"
#include "player/TeskObject.h"
#include "player/TeskPage.h"
#include "tests/support/FatalLogCapture.h"
#include "tools/teskpack/ProjectSource.h"

using namespace plat;
using namespace playerctrl_test;

namespace {

// A handler's body lines, indented for the project source.
std::string body(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "      " + line + "\n";
    return text;
}

// A PlugCompo carrying a SignalScriptSink whose SendSignal handler runs `lines`.
std::string sink(const std::string& name, int x, const std::vector<std::string>& lines)
{
    return "  plugcompo " + name + " " + std::to_string(x) + " 60 60 20\n    processor SignalScriptSink\n"
           "    handler SendSignal()\n" + body(lines) + "    end handler\n  end plugcompo\n";
}

// A PlugCompo carrying a Starter, which signals `target`'s sink once, at the page's first idle pass.
std::string starter(const std::string& name, int x, const std::string& target)
{
    return "  plugcompo " + name + " " + std::to_string(x) + " 10 60 20\n    processor Starter\n    connect init -> " +
           target + ".sig\n  end plugcompo\n";
}

// Pages First (with `objects`), Second and Third, each saying when it is entered.
TeskDocument movesDocument(const std::string& objects)
{
    std::string source = "document \"Moves\"\nwindow 400 300\n";
    for (const char* name : {"First", "Second", "Third"}) {
        source += std::string("page \"") + name + "\"" + (std::string(name) == "First" ? " start" : "") + "\n";
        source += std::string("  handler OnEnteringPage()\n    MsgBox \"enter ") + name + "\"\n  end handler\n";
        if (std::string(name) == "First")
            source += objects;
        source += "end page\n";
    }
    return teskpack::ProjectSource::parse(source, "moves.tesk");
}

using PlayerPageMove = PlayedPlugCompoTest;

TEST_F(PlayerPageMove, TheFirstHandlersMoveFollowsItAtOnceAndTheSecondHandlerNeverRuns)
{
    struct Row {
        const char* name;
        std::string requestOfA;
        std::string requestOfB; // empty: none
        std::string endPage;
    };
    const Row rows[] = {
        {"next page, B none", "TeskDocument.NextPage", "", "Second"},
        {"next page, B another move", "TeskDocument.NextPage", "TeskDocument.LastPage", "Second"},
        {"GotoPage, B none", "TeskDocument.GotoPage \"Third\"", "", "Third"},
        {"GotoPage, B another move", "TeskDocument.GotoPage \"Third\"", "TeskDocument.GotoPage \"Second\"", "Third"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> linesOfB = {"MsgBox \"B\""};
        if (!row.requestOfB.empty())
            linesOfB.push_back(row.requestOfB);
        const std::string objects = starter("AStart", 10, "ASink") + sink("ASink", 10, {"MsgBox \"A\"", row.requestOfA, "MsgBox \"A goes on\""})
            + starter("BStart", 100, "BSink") + sink("BSink", 100, linesOfB);
        m_log.take();
        open(movesDocument(objects));
        EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | enter First", "event OnEnteringPage", "box VBScript | A",
                                    "box VBScript | A goes on", "event OnExitingPage", "box VBScript | enter " + row.endPage,
                                    "event OnEnteringPage"}));
        EXPECT_EQ(currentPage(), row.endPage);
        pump();
        EXPECT_TRUE(m_log.take().empty()) << "nothing of page First runs afterwards";
        EXPECT_EQ(currentPage(), row.endPage);
    }
}

TEST_F(PlayerPageMove, AMoveAskedInsideANestedEventWaitsForTheOutermostEvent)
{
    auto host = makeObject<HostHandler>(m_log);
    ASSERT_EQ(setDispatchProperty(dispatch(), playerDispatch::mainEventHandler, Variant(static_cast<IDispatch*>(host.get()))), S_OK);
    // A's handler asks the host, which fires B's event inside A's: B asks for a move.
    host->onGo = [this] {
        TeskPage* page = m_player->currentPage();
        ASSERT_TRUE(page && page->objects().size() == 3);
        InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::adopt(page->objects()[2]->controlDispatch());
        auto* inner = dynamic_cast<CPlugCompoCtrl*>(dispatch.get());
        ASSERT_TRUE(inner);
        inner->sendSignal();
        m_log.add("host sees " + currentPage());
    };
    const std::string objects = starter("AStart", 10, "ASink")
        + sink("ASink", 10, {"MsgBox \"A\"", "TeskMain.Go", "MsgBox \"A goes on\""})
        + sink("BSink", 100, {"MsgBox \"B\"", "TeskDocument.GotoPage \"Third\"", "MsgBox \"B goes on\""});
    m_log.take();
    open(movesDocument(objects));
    EXPECT_EQ(m_log.take(),
        (std::vector<std::string> {"box VBScript | enter First", "event OnEnteringPage", "box VBScript | A", "host go",
            "box VBScript | B", "box VBScript | B goes on", "host sees First", "box VBScript | A goes on",
            "event OnExitingPage", "box VBScript | enter Third", "event OnEnteringPage"}));
    EXPECT_EQ(currentPage(), "Third");
}

TEST_F(PlayerPageMove, AGotoPageThatNamesNoPageStaysAndLogsTheName)
{
    struct Row {
        const char* name;
        std::string request;
        std::string line;
    };
    const Row rows[] = {
        {"no such page", "TeskDocument.GotoPage \"Fourth\"", "GotoPage : no page is named \"Fourth\", the page stays"},
        {"letter case differs", "TeskDocument.GotoPage \"third\"", "GotoPage : no page is named \"third\", the page stays"},
        {"empty name", "TeskDocument.GotoPage \"\"", "GotoPage : no page is named \"\", the page stays"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vn::testing::FatalLogCapture fatalLog;
        m_log.take();
        open(movesDocument(starter("AStart", 10, "ASink") + sink("ASink", 10, {row.request, "MsgBox \"A goes on\""})));
        pump();
        EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | enter First", "event OnEnteringPage",
                                    "box VBScript | A goes on"}));
        EXPECT_EQ(currentPage(), "First");
        EXPECT_EQ(fatalLog.lines(), std::vector<std::string> {row.line});
    }
}

} // namespace
