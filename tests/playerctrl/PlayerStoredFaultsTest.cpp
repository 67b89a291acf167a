// A page whose PlugCompo records ask for what cannot be made: a processor type that is not
// registered, connections to ports that do not exist or do not fit, input values that cannot be
// used. Each fault is one fatal-log line naming the page, the control, the port and why (kestrun
// copies it to standard error), and the rest of the page plays; a fine page writes no line.
#include "PlayerCtrlTestSupport.h"

#include "core/WorkScreen.h"
#include "ide/StoredRecords.h"
#include "player/TeskPage.h"
#include "tests/support/FatalLogCapture.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"
#include "tokens/Sequences.h"

#include <algorithm>
#include <sstream>

using namespace plat;
using namespace playerctrl_test;

namespace {

Ref<Obj> integer(int32_t value) { return Ref<Obj>(makeObj<IntVarTk>(value).get()); }
Ref<Obj> text(const char* value) { return Ref<Obj>(makeObj<TextVarTk>(Str(value)).get()); }
Ref<Obj> texts(std::initializer_list<const char*> values)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* value : values)
        sequence->append(Str(value));
    return Ref<Obj>(makeObj<TextSeqTk>(sequence).get());
}

TeskHandler showInteger() { return handler("SendInteger", "MsgBox \"got \" & Val", "Val"); }

// Src (an integer source) feeds Sink (whose script shows what arrives) over a good connection;
// every other record of the page asks for something that cannot be made.
TeskPageRecord faultyPage()
{
    const std::vector<PlugCompoEntry> controls = {
        {"Src", "IntegerScriptSrc", {}, {}},
        {"Sink", "IntegerScriptSink", {}, {showInteger()}},
        {"Words", "TextScriptSrc", {}, {}},
        {"Size", "TextSeqSize", {}, {}},
        {"Mystery", "NoSuchProcessor", {{"a", integer(1)}}, {}},
        {"Second", "TextSeqAt",
         {{"i", text("x")}, {"zz", integer(1)}, {"seq", Ref<Obj>(makeObj<NetList>().get())}}, {}},
        {"Third", "TextSeqAt", {{"i", integer(3)}}, {}},
    };
    const std::vector<StoredWire> wires = {
        {"Src", "val", "Sink", "val"},       // good
        {"Src", "val", "Sink", "nosuch"},    // the input does not exist
        {"Src", "nope", "Sink", "val"},      // the output does not exist
        {"Words", "val", "Sink", "val"},     // Text into Integer
        {"Size", "res", "Sink", "val"},      // data into event
        {"Src", "val", "Mystery", "in"},     // to the placeholder: its own line covers it
    };
    return plugCompoPage("One", controls, wires);
}

const std::vector<std::string> faultLines = {
    "page 'One', control 'Src': connection Src.nope -> Sink.val not made: type 'IntegerScriptSrc' has no output "
    "'nope' (its outputs: val)",
    "page 'One', control 'Sink': connection Src.val -> Sink.nosuch not made: type 'IntegerScriptSink' has no input "
    "'nosuch' (its inputs: val)",
    "page 'One', control 'Sink': connection Words.val -> Sink.val not made: output val carries Text, input val takes "
    "Integer",
    "page 'One', control 'Sink': connection Size.res -> Sink.val not made: output res is data flow, input val event "
    "flow",
    "page 'One', control 'Mystery': processor type 'NoSuchProcessor' is not registered; a placeholder stands in for it",
    "page 'One', control 'Second': stored value of input 'i' not used: it holds a Text value, the input takes Integer",
    "page 'One', control 'Second': stored value of input 'zz' not used: type 'TextSeqAt' has no input 'zz' (its "
    "inputs: seq, i)",
    "page 'One', control 'Second': stored value of input 'seq' not used: it holds no value that can be read",
};

std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

class PlayerStoredFaults : public PlayedPlugCompoTest {
protected:
    Processor* processorNamed(const std::string& name)
    {
        TeskPage* page = m_player->currentPage();
        for (size_t i = 0; page && i < page->objects().size(); ++i)
            if (page->objects()[i]->name() == utf16FromAnsi(name))
                return plugCompoProcessor(page, i);
        return nullptr;
    }
    vn::testing::FatalLogCapture m_fatalLog;
};

TEST_F(PlayerStoredFaults, EachFaultIsOneLineNamingPageControlAndPortAndTheRestPlays)
{
    open(document({faultyPage()}));
    EXPECT_EQ(sorted(m_fatalLog.lines()), sorted(faultLines));
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"event OnEnteringPage"}));

    // The placeholder stands in; the good stored value was applied.
    Processor* mystery = processorNamed("Mystery");
    ASSERT_TRUE(mystery);
    EXPECT_TRUE(mystery->isDummy());
    Processor* third = processorNamed("Third");
    ASSERT_TRUE(third);
    auto index = refCast<IntegerToken>(third->findInput(Str("i"))->getDefaultToken());
    ASSERT_TRUE(index);
    EXPECT_EQ(index->getValue(), 3);
    Processor* second = processorNamed("Second");
    ASSERT_TRUE(second);
    auto kept = refCast<IntegerToken>(second->findInput(Str("i"))->getDefaultToken());
    ASSERT_TRUE(kept) << "the unreadable value left the input's own default";
    EXPECT_EQ(kept->getValue(), 1);

    // The good connection carries the source's tokens to the sink, whose script shows them.
    Processor* source = processorNamed("Src");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->findOutput(Str("val"))->clientConnections.size(), 1) << "only the good connection was made";
    auto* integers = dynamic_cast<IIntegerSource*>(source);
    ASSERT_TRUE(integers);
    integers->send(7);
    pump();
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | got 7"}));
    EXPECT_EQ(m_fatalLog.lines().size(), faultLines.size()) << "playing on writes nothing more";
}

TEST_F(PlayerStoredFaults, AFinePageWritesNoLine)
{
    const std::vector<PlugCompoEntry> controls = {
        {"Src", "IntegerScriptSrc", {}, {}},
        {"Sink", "IntegerScriptSink", {}, {showInteger()}},
        {"Third", "TextSeqAt", {{"i", integer(3)}, {"seq", texts({"a", "b"})}}, {}},
        {"Size", "TextSeqSize", {}, {}},
    };
    open(document({plugCompoPage("One", controls, {{"Src", "val", "Sink", "val"}, {"Size", "res", "Third", "i"}})}));
    Processor* source = processorNamed("Src");
    ASSERT_TRUE(source);
    dynamic_cast<IIntegerSource*>(source)->send(4);
    pump();
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"event OnEnteringPage", "box VBScript | got 4"}));
    EXPECT_EQ(m_fatalLog.text(), "");
}

using KestrunStoredFaults = PlayerTest;

TEST_F(KestrunStoredFaults, CopiesEachLineToStandardError)
{
    registerServers();
    const std::string project = writeDocument(document({faultyPage()}));
    const KestrunRun run = runKestrun(project, "VN_FATAL_LOG='" + hostPath("fatal.lst") + "'");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> copied;
    std::istringstream lines(run.errors);
    for (std::string line; std::getline(lines, line);)
        copied.push_back(line);
    std::vector<std::string> expected;
    for (const std::string& line : faultLines)
        expected.push_back("[fatal log] " + line);
    EXPECT_EQ(sorted(copied), sorted(expected));
}

} // namespace
