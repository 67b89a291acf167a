// What a view reports of stored records it cannot apply: stored values of every token type fit
// inputs of that type and no other; a connection stored at both ends whose ports do not fit is
// one line whichever end links first; a control the host names nothing is named by its view id.
#include "IdeTestSupport.h"

#include "ide/StoredRecordReport.h"
#include "tests/support/FatalLogCapture.h"
#include "tokens/BasicTokens.h"

namespace ide_test {
namespace {

using StoredRecordReportTest = IdeFixture;

TEST_F(StoredRecordReportTest, EveryTokenTypesOwnValueFitsItsInputsAndOthersDoNot)
{
    Ref<IdeSink> owner = makeObj<IdeSink>();
    Ref<TypeSequence> types = getVandrel()->getTokenTypes();
    ASSERT_TRUE(types);
    ASSERT_GT(types->size(), 30);
    for (TypeRef* type : types->elts) {
        SCOPED_TRACE(type->typeName().c_str());
        ASSERT_TRUE(type->propertyType());
        Ref<Obj> value(type->propertyType()->create());
        auto input = makeObj<DataInputPort>(Ref<IProcessor>(owner.get()), Str("in"), Ref<TypeRef>(type));
        EXPECT_EQ(storedValueProblem(*input, value.get()), "");
        EXPECT_EQ(storedValueProblem(*input, nullptr), "it holds no value that can be read");
        EXPECT_EQ(storedValueProblem(*input, makeObj<NetList>().get()), "it holds no value that can be read");
    }
    auto integers = makeObj<DataInputPort>(Ref<IProcessor>(owner.get()), Str("in"), getVandrel()->findTokenType("IntegerToken"));
    EXPECT_EQ(storedValueProblem(*integers, makeObj<TextVarTk>(Str("7")).get()),
              "it holds a Text value, the input takes Integer");
    EXPECT_EQ(storedValueProblem(*integers, makeObj<RealVarTk>(7.0f).get()),
              "it holds a Real value, the input takes Integer");
    EXPECT_EQ(storedValueProblem(*integers, makeObj<IntTk>(7).get()), "") << "any class of the type fits";
}

TEST_F(StoredRecordReportTest, ControlsAndPortsAreNamedAsTheHostNamesThem)
{
    EXPECT_EQ(describeControl({Str("Main"), Str("Sum")}, "id-1"), "page 'Main', control 'Sum'");
    EXPECT_EQ(describeControl({Str(), Str("Sum")}, "id-1"), "control 'Sum'");
    EXPECT_EQ(describeControl({}, "id-1"), "control id-1");
    EXPECT_EQ(controlLabel({Str("Main"), Str("Sum")}, "id-1"), "Sum");
    EXPECT_EQ(controlLabel({}, "id-1"), "id-1");

    Ref<IdeSink> sink = makeObj<IdeSink>();
    Ref<IdeSource> source = makeObj<IdeSource>();
    EXPECT_EQ(missingPortText(*sink, Str("c"), true), "type 'IdeSink' has no input 'c' (its inputs: a, b)");
    EXPECT_EQ(missingPortText(*sink, Str("res"), false), "type 'IdeSink' has no output 'res' (it has no outputs)");
    EXPECT_EQ(missingPortText(*source, Str("out"), false), "type 'IdeSource' has no output 'out' (its outputs: res, evt)");
}

Str presentation(const char* id)
{
    Ref<PlugObjPD> record = makeObj<PlugObjPD>();
    record->id = Str(id);
    return recordToText(Ref<Obj>(record.get()));
}

// The record of a view whose one stored connection is evt -> a, an event output into a data
// input, kept in its output or its input net list.
Str stored(const char* type, const char* peer, bool asOutput)
{
    Ref<PlugObjSD> record = makeObj<PlugObjSD>();
    record->typeName = Str(type);
    record->inAttribs = makeObj<AttribSeq>();
    record->inNL = makeObj<NetList>();
    record->outNL = makeObj<NetList>();
    Ref<ConDef> entry = makeObj<ConDef>();
    entry->viewId = Str(peer);
    entry->from = Str("evt");
    entry->to = Str("a");
    NetList* list = asOutput ? record->outNL.get() : record->inNL.get();
    list->conDefs.append(Ref<IConDef>(entry.get()));
    return recordToText(Ref<Obj>(record.get()));
}

TEST_F(StoredRecordReportTest, AConnectionWhosePortsDoNotFitIsOneLineWhicheverEndLinksFirst)
{
    const std::string why = "connection view-a.evt -> view-b.a not made: output evt is event flow, input a data flow";
    struct Case {
        const char* name;
        bool sourceFirst;
        bool oneIdlePass;
        const char* reporter;
    };
    const Case cases[] = {
        {"both ends in one pass", true, true, "view-b"},
        {"the source's end first", true, false, "view-b"},
        {"the sink's end first", false, false, "view-a"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        vn::testing::FatalLogCapture fatalLog;
        plat::WindowHandle screen = page(false);
        auto load = [&](bool source) {
            if (source)
                loadView(screen, presentation("view-a"), stored("IdeSource", "view-b", true));
            else
                loadView(screen, presentation("view-b"), stored("IdeSink", "view-a", false));
        };
        load(each.sourceFirst);
        if (!each.oneIdlePass)
            m_manager->onIdle();
        load(!each.sourceFirst);
        m_manager->onIdle();
        EXPECT_EQ(fatalLog.lines(), (std::vector<std::string> {"control " + std::string(each.reporter) + ": " + why}));
        closeAll();
    }
}

} // namespace
} // namespace ide_test
