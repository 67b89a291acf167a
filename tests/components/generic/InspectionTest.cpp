// Dumpers and spies: a token's text object file as lines, line for line, the long-line cut
// included; dumpers emit a new text-sequence token each time, spies show the lines in their
// read-only window.
#include "GenericTestSupport.h"

#include "components/generic/InspectionProcessors.h"
#include "tests/components/widgets/WidgetScreenFixture.h"
#include "tokens/SceneTokens.h"
#include "tokens/SequenceTokens.h"

using namespace generic_test;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(Token* token)
{
    Lines out;
    auto* sequence = dynamic_cast<TextSeqToken*>(token);
    if (!sequence)
        return {"<not a text sequence>"};
    Ref<TextSequence> lines = sequence->value();
    for (int position = 1; position <= lines->size(); ++position)
        out.push_back(lines->textAt(position).c_str());
    return out;
}

// The lines one dumper of that class makes of the token.
Lines dumped(const char* dumper, const Ref<Token>& token)
{
    GenericNetwork network;
    Ref<Processor> made = network.add(dumper);
    Ref<TokenProbe> out = network.watch(made, "lst");
    network.inject(made, "val", token);
    EXPECT_EQ(out->count(), 1u) << dumper;
    return out->count() ? linesOf(out->at(0)) : Lines{};
}

Ref<Token> textSeq(const Lines& texts)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const std::string& each : texts)
        sequence->append(Str(each.c_str()));
    return makeObj<TextSeqTk>(sequence);
}

TEST(Dumpers, OneBlockPerObjectTheTokenLast)
{
    struct Case {
        const char* dumper;
        Ref<Token> token;
        Lines lines;
    };
    const Case cases[] = {
        {"BooleanDumper", boolean(true), {"BoolTk#1 *", "{", "  val<1>", "}", ""}},
        {"TextSeqDumper", textSeq({"a", "b"}),
         {"TextElt#1", "{", "  str<a>", "}", "",
          "TextElt#2", "{", "  str<b>", "}", "",
          "TextSequence#1", "{", "  elts", "  (", "    TextElt#1", "    TextElt#2", "  )", "}", "",
          "TextSeqTk#1 *", "{", "  tSeq(TextSequence#1)", "}", ""}},
        // No attribute: never fewer than four lines.
        {"UniverseDumper", makeObj<NullUni>(), {"NullUni#1 *", "{", "}", ""}},
        // Any token is dumped, whatever the dumper's own type.
        {"IntegerDumper", text("line one\nline two"), {"TextTk#1 *", "{", "  val<line one", "line two>", "}", ""}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(dumped(each.dumper, each.token), each.lines) << each.dumper;
}

TEST(Dumpers, ALongLineIsCutEvery9999Characters)
{
    // "  val<" + text + ">": 12,007 characters in one line.
    Lines lines = dumped("TextDumper", text(std::string(12000, 'x').c_str()));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].size(), 9999u);
    EXPECT_EQ(lines[3].size(), 2008u);
    EXPECT_EQ(lines[2] + lines[3], "  val<" + std::string(12000, 'x') + ">");
    EXPECT_EQ(lines[4], "}");

    // Exactly 9,999 characters: an empty element follows.
    Lines exact = dumped("TextDumper", text(std::string(9999 - 7, 'y').c_str()));
    ASSERT_EQ(exact.size(), 6u);
    EXPECT_EQ(exact[2].size(), 9999u);
    EXPECT_EQ(exact[3], "");
    EXPECT_EQ(exact[4], "}");
}

TEST(Dumpers, EveryTokenGivesANewSequenceTokenAlsoForTheSameObject)
{
    GenericNetwork network;
    Ref<Processor> dumper = network.add("IntegerDumper");
    Ref<TokenProbe> out = network.watch(dumper, "lst");
    Ref<Token> token = integer(3);
    network.inject(dumper, "val", token);
    network.inject(dumper, "val", token);
    ASSERT_EQ(out->count(), 2u);
    EXPECT_NE(out->at(0), out->at(1));
    EXPECT_NE(dynamic_cast<TextSeqToken*>(out->at(0))->value().get(),
              dynamic_cast<TextSeqToken*>(out->at(1))->value().get());
    EXPECT_EQ(linesOf(out->at(0)), linesOf(out->at(1)));
}

TEST(Dumpers, WithNothingConnectedTheLinesAreMadeAndLetGo)
{
    GenericNetwork network;
    Ref<Processor> dumper = network.add("RealDumper");
    const int before = findType("TextSeqTk")->instanceCount();
    network.inject(dumper, "val", real(1.5f));
    EXPECT_EQ(findType("TextSeqTk")->instanceCount(), before);
}

// --- spies ---------------------------------------------------------------------------------------

class SpyScreenTest : public vn::testing::WidgetScreenFixture {
protected:
    SpyScreenTest() : WidgetScreenFixture(plat::Rect{10, 10, 210, 110}) {}
    Ref<Processor> processorOf(const Ref<ProcessorView>& view) { return refCast<Processor>(view->getProcessor()); }
    static std::string shown(const Ref<ProcessorView>& view)
    {
        auto* spy = dynamic_cast<Spy*>(view->getProcessor().get());
        return spy && spy->getEditor() ? spy->getEditor()->getText().c_str() : "<no window>";
    }
};

TEST_F(SpyScreenTest, ShowsTheLinesOfEachTokenJoinedByCrLf)
{
    Ref<ProcessorView> view = place("BooleanSpy");
    processorOf(view)->findInput(Str("val"))->receive(boolean(true));
    EXPECT_EQ(shown(view), "BoolTk#1 *\r\n{\r\n  val<1>\r\n}\r\n");
    processorOf(view)->findInput(Str("val"))->receive(text("other kind"));
    EXPECT_EQ(shown(view), "TextTk#1 *\r\n{\r\n  val<other kind>\r\n}\r\n");
}

TEST_F(SpyScreenTest, AnUnwiredSpyShowsItsDefaultTokenOnceLinked)
{
    Ref<ProcessorView> view = place("IntegerSpy");
    processorOf(view)->feedDefaultTokens();
    EXPECT_EQ(shown(view), "IntVarTk#1 *\r\n{\r\n  val<0>\r\n}\r\n");
}

TEST_F(SpyScreenTest, ReadOnlyNeverFocusedEditableInDesign)
{
    Ref<ProcessorView> view = place("TextSpy");
    Ref<Processor> spy = processorOf(view);
    processorOf(view)->findInput(Str("val"))->receive(text("kept"));
    EXPECT_TRUE(spy->isWidget());
    EXPECT_TRUE(spy->isEditableInDesign());
    EXPECT_FALSE(spy->canTakeFocus());
    EXPECT_FALSE(spy->setFocus());
    auto* edit = dynamic_cast<Spy*>(spy.get());
    ASSERT_TRUE(edit && edit->getEditor());
    EXPECT_TRUE(edit->getEditor()->isReadOnly());
    edit->textEdited();
    EXPECT_EQ(shown(view), "TextTk#1 *\r\n{\r\n  val<kept>\r\n}\r\n");
}

TEST(Spies, WithoutAWindowATokenIsIgnored)
{
    GenericNetwork network;
    Ref<Processor> spy = network.add("ColorSpy");
    network.link();
    network.inject(spy, "val", spy->findInput(Str("val"))->getDefaultToken());
    EXPECT_EQ(dynamic_cast<Spy*>(spy.get())->getEditor(), nullptr);
}

} // namespace
