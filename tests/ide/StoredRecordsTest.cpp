// The presentation and stored-data records: their exact texts, round trips, the modified mark,
// reloading a page of connected controls and the placeholder for an unregistered type.
#include "IdeTestSupport.h"

#include "core/Exceptions.h"

namespace ide_test {
namespace {

std::string text(const Str& value) { return std::string(value.c_str()); }

// Connects out of `from` into `to` through the views' work screen.
Ref<Connection> wire(const Ref<ProcessorView>& from, const char* output, const Ref<ProcessorView>& to, const char* input)
{
    return connectPorts(processorOf(from)->findOutput(Str(output)), processorOf(to)->findInput(Str(input)),
                        from->getContainer(), to->getContainer());
}

int connectionCount(const Ref<ProcessorView>& view)
{
    int count = 0;
    for (OutputPort* output : processorOf(view)->outputs)
        count += output->clientConnections.size();
    return count;
}

using StoredRecordsTest = IdeFixture;

TEST_F(StoredRecordsTest, PresentationTextIsOneBlockWithEveryAttribute)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> view = newView(screen, "IdeSink");
    const std::string id = text(view->getId());
    ASSERT_EQ(id.size(), 36u);
    EXPECT_EQ(text(view->buildPresentationData()), "PlugObjPD#1 *\r\n{\r\n  id<" + id +
                                                       ">\r\n  minimized<0>\r\n  normalSize<0,0>\r\n"
                                                       "  minimizedSize<0,0>\r\n  nestedEdit<0>\r\n  ownerName<Main>\r\n}\r\n\r\n");
}

// Lines joined with CR LF, each block followed by an empty line.
std::string lines(std::initializer_list<std::string> all)
{
    std::string out;
    for (const std::string& line : all)
        out += line + "\r\n";
    return out;
}

Ref<IntegerToken> integer(int32_t value) { return Ref<IntegerToken>(makeObj<IntTk>(value).get()); }

TEST_F(StoredRecordsTest, StoredTextsOfTwoConnectedControls)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeSource");
    Ref<ProcessorView> sink = newView(screen, "IdeSink");
    ASSERT_TRUE(wire(source, "res", sink, "a"));
    processorOf(sink)->findInput(Str("a"))->setDefaultToken(integer(5));
    processorOf(sink)->findInput(Str("b"))->setDefaultToken(Ref<Token>());
    const std::string sourceId = text(source->getId());
    const std::string sinkId = text(sink->getId());
    EXPECT_EQ(text(source->buildStoredData()),
              lines({"AttribSeq#1", "{", "}", "", "NetList#1", "{", "}", "", "ConDef#1", "{", "  viewId<" + sinkId + ">",
                     "  from<res>", "  to<a>", "}", "", "NetList#2", "{", "  conDefs", "  (", "    ConDef#1", "  )", "}", "",
                     "PlugObjSD#1 *", "{", "  typeName<IdeSource>", "  inAttribs(AttribSeq#1)", "  inNL(NetList#1)",
                     "  outNL(NetList#2)", "}", ""}));
    // Only inputs with a default token are stored.
    EXPECT_EQ(text(sink->buildStoredData()),
              lines({"IntTk#1", "{", "  val<5>", "}", "", "Attrib#1", "{", "  name<a>", "  val(IntTk#1)", "}", "",
                     "AttribSeq#1", "{", "  elts", "  (", "    Attrib#1", "  )", "}", "", "ConDef#1", "{",
                     "  viewId<" + sourceId + ">", "  from<res>", "  to<a>", "}", "", "NetList#1", "{", "  conDefs", "  (",
                     "    ConDef#1", "  )", "}", "", "NetList#2", "{", "}", "", "PlugObjSD#1 *", "{", "  typeName<IdeSink>",
                     "  inAttribs(AttribSeq#1)", "  inNL(NetList#1)", "  outNL(NetList#2)", "}", ""}));
}

TEST_F(StoredRecordsTest, ConnectionsToProcessorsWithoutViewAreNotStored)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> source = newView(screen, "IdeSource");
    Ref<IdeSink> loose = makeObj<IdeSink>();
    ASSERT_TRUE(connectPorts(processorOf(source)->findOutput(Str("res")), loose->findInput(Str("a")), nullptr, nullptr));
    Ref<PlugObjSD> record = refCast<PlugObjSD>(recordFromText(source->buildStoredData()));
    ASSERT_TRUE(record && record->outNL && record->inNL && record->inAttribs);
    EXPECT_EQ(record->outNL->conDefs.size(), 0);
    loose->disconnectAll();
}

TEST_F(StoredRecordsTest, PageReloadedInOneIdlePassHasOneConnectionAndNoModifiedMark)
{
    Str sourcePd, sourceSd, sinkPd, sinkSd;
    {
        plat::WindowHandle screen = page();
        Ref<ProcessorView> source = newView(screen, "IdeSource");
        Ref<ProcessorView> sink = newView(screen, "IdeSink");
        ASSERT_TRUE(wire(source, "res", sink, "a"));
        processorOf(sink)->findInput(Str("a"))->setDefaultToken(integer(5));
        processorOf(sink)->findInput(Str("b"))->setDefaultToken(integer(7));
        sourcePd = source->buildPresentationData();
        sourceSd = source->buildStoredData();
        sinkPd = sink->buildPresentationData();
        sinkSd = sink->buildStoredData();
        closeAll();
    }
    received().clear();
    plat::WindowHandle screen = page();
    FakeStateMan sinkState, sourceState;
    // The input side loads first: its entry finds no peer yet; the output side's entry makes it.
    Ref<ProcessorView> sink = loadView(screen, sinkPd, sinkSd, &sinkState);
    Ref<ProcessorView> source = loadView(screen, sourcePd, sourceSd, &sourceState);
    EXPECT_FALSE(sink->isLinked());
    m_manager->onIdle();
    EXPECT_TRUE(sink->isLinked());
    EXPECT_TRUE(source->isLinked());
    EXPECT_EQ(connectionCount(source), 1);
    EXPECT_EQ(processorOf(sink)->findInput(Str("a"))->supplierConnections.size(), 1);
    EXPECT_EQ(received(), std::vector<std::string>{"b:7"});   // the connected input got no default
    EXPECT_TRUE(sinkState.tracking && sourceState.tracking);
    EXPECT_FALSE(sinkState.modified);
    EXPECT_FALSE(sourceState.modified);
    m_manager->onIdle();
    EXPECT_FALSE(sinkState.modified || sourceState.modified);
    // Saved again, both give the very same texts.
    EXPECT_EQ(text(sink->buildStoredData()), text(sinkSd));
    EXPECT_EQ(text(source->buildStoredData()), text(sourceSd));
    EXPECT_EQ(text(source->buildPresentationData()), text(sourcePd));
}

TEST_F(StoredRecordsTest, PresentationRoundTripKeepsIdSizesFlagsAndLayer)
{
    plat::WindowHandle first = page();
    Ref<ProcessorView> view = newView(first, "IdeSink");
    screenOf(first)->getLayersMan()->addAndSelectLayer(Str("Back"));
    view->moveToCurrentLayer();
    view->pd->nestedEdit = true;
    view->minimize();
    const Str saved = view->buildPresentationData();
    Ref<PlugObjPD> record = refCast<PlugObjPD>(recordFromText(saved));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->minimized.get());
    EXPECT_EQ(record->normalSize.get(), (Dims{60, 40}));   // the new view's computed size
    EXPECT_EQ(record->minimizedSize.get(), (Dims{50, 14}));
    EXPECT_EQ(text(record->ownerName.get()), "Back");

    plat::WindowHandle second = page();
    Ref<ProcessorView> loaded = loadView(second, saved, view->buildStoredData());
    m_manager->onIdle();
    EXPECT_EQ(text(loaded->buildPresentationData()), text(saved));
    Ref<LayersManager> layers = screenOf(second)->getLayersMan();
    ASSERT_TRUE(layers->findLayer(Str("Back")));
    EXPECT_EQ(static_cast<Obj*>(loaded->getOwner().get()), static_cast<Obj*>(layers->findLayer(Str("Back")).get()));
    EXPECT_EQ(layers->getCurLayer().get(), layers->getMainLayer().get());
}

TEST_F(StoredRecordsTest, EmptyOrForeignPresentationGivesANewIdentifier)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> view = newView(screen, "IdeSink");
    const Str stored = view->buildStoredData();
    Ref<ProcessorView> empty = loadView(screen, Str(), stored);
    Ref<ProcessorView> foreign = loadView(screen, stored, stored);   // a PlugObjSD is no presentation
    EXPECT_EQ(empty->getId().length(), 36);
    EXPECT_NE(text(empty->getId()), text(foreign->getId()));
    EXPECT_NE(text(empty->getId()), text(view->getId()));
}

TEST_F(StoredRecordsTest, PresentationChangesMarkModifiedOnlyWhenTheValueChanges)
{
    plat::WindowHandle screen = page();
    FakeStateMan state;
    Ref<ProcessorView> view = newView(screen, "IdeSink", {10, 10, 90, 50}, &state);
    m_manager->onIdle();
    state.startTracking();
    const int before = state.modifiedCalls;
    view->pd->setMinimized(false);
    view->pd->setOwnerName(Str("Main"));
    view->pd->setNormalSize(view->pd->normalSize.get());
    EXPECT_EQ(state.modifiedCalls, before);
    EXPECT_FALSE(state.modified);
    view->pd->setMinimized(true);
    EXPECT_EQ(state.modifiedCalls, before + 1);
    EXPECT_TRUE(state.modified);
    view->pd->setMinimizedSize(Dims{1, 2});
    view->pd->setOwnerName(Str("main"));   // byte comparison
    EXPECT_EQ(state.modifiedCalls, before + 3);
}

TEST_F(StoredRecordsTest, UnknownTypeBecomesDummyAndSavesItsRecordUnchanged)
{
    Str sinkPd, sinkSd, sourcePd, sourceSd;
    {
        plat::WindowHandle screen = page();
        Ref<ProcessorView> source = newView(screen, "IdeSource");
        Ref<ProcessorView> sink = newView(screen, "IdeSink");
        ASSERT_TRUE(wire(source, "res", sink, "a"));
        sinkPd = sink->buildPresentationData();
        sinkSd = sink->buildStoredData();
        sourcePd = source->buildPresentationData();
        sourceSd = source->buildStoredData();
        closeAll();
    }
    std::string gone = text(sinkSd);
    gone.replace(gone.find("typeName<IdeSink>"), 17, "typeName<GoneSink>");
    // Project data of the stored record rides along too.
    gone.replace(gone.find("PlugObjSD#1 *\r\n{\r\n  typeName<GoneSink>\r\n"), 0, "IntTk#9\r\n{\r\n  val<42>\r\n}\r\n\r\n");
    gone.replace(gone.find("  inAttribs("), 0, "  projData(IntTk#9)\r\n");
    const Str goneText(gone.c_str());
    plat::WindowHandle screen = page();
    Ref<ProcessorView> dummy = loadView(screen, sinkPd, goneText);
    Ref<ProcessorView> source = loadView(screen, sourcePd, sourceSd);
    m_manager->onIdle();
    ASSERT_TRUE(processorOf(dummy));
    EXPECT_STREQ(processorOf(dummy)->getType()->name(), "Dummy");
    EXPECT_TRUE(dummy->isLinked());
    EXPECT_EQ(connectionCount(source), 0);
    const std::string saved = text(dummy->buildStoredData());
    EXPECT_NE(saved.find("typeName<GoneSink>"), std::string::npos);
    EXPECT_NE(saved.find("val<42>"), std::string::npos);
    EXPECT_NE(saved.find("viewId<" + text(source->getId()) + ">"), std::string::npos);
    Ref<PlugObjSD> reread = refCast<PlugObjSD>(recordFromText(Str(saved.c_str())));
    ASSERT_TRUE(reread && reread->inNL && reread->inAttribs);
    EXPECT_EQ(reread->inNL->conDefs.size(), 1);
    EXPECT_EQ(reread->inAttribs->elts.size(), 2);
    EXPECT_EQ(saved, text(recordToText(Ref<Obj>(refCast<PlugObjSD>(recordFromText(goneText)).get()))));
}

TEST_F(StoredRecordsTest, ConDefNeedsPeerAndConnection)
{
    plat::WindowHandle screen = page();
    Ref<ProcessorView> view = newView(screen, "IdeSink");
    EXPECT_THROW(makeObj<ConDef>(Ref<IProcessorView>(), Ref<Connection>(makeObj<Connection>().get())), ConcreteUndefinedExcep);
    EXPECT_THROW(makeObj<ConDef>(Ref<IProcessorView>(view.get()), Ref<Connection>()), ConcreteUndefinedExcep);
    EXPECT_THROW(makeObj<ConDef>(Ref<IProcessorView>(view.get()), Ref<Connection>(makeObj<Connection>().get())),
                 ConcreteUndefinedExcep);
    EXPECT_THROW(view->applyStoredInputs(Ref<AttribSeq>()), ConcreteUndefinedExcep);
}

} // namespace
} // namespace ide_test
