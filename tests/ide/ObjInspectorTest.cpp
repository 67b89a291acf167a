#include "IdeProcessorsSupport.h"
#include "ide/ObjInspector.h"

namespace ide_test {

namespace {

class InspectedThing : public virtual Obj {
    VN_OBJ(InspectedThing)
    VN_ATOM(int32_t, count, 5);
    VN_ATOM(Str, caption);
    VN_LINK(TextElt, first);
    VN_LINK(TextElt, nothing);
    VN_LINKS(TextElt, more);
    InspectedThing() = default;
};

class ThingHolder : public virtual Obj {
    VN_OBJ(ThingHolder)
    VN_LINK(InspectedThing, one);
    VN_LINK(InspectedThing, two);
    ThingHolder() = default;
};

class ObjInspectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_inspector = makeObj<ObjInspector>();
        m_log.watch(Ref<Processor>(m_inspector.get()));
    }
    void TearDown() override { m_log.detach(); }
    Ref<Processor> inspector() { return Ref<Processor>(m_inspector.get()); }
    Ref<ObjInspector> m_inspector;
    EmitLog m_log;
};

} // namespace

TEST_F(ObjInspectorTest, NewInspectorHoldsUndefAndFourEmptyListsAndIsTheManagersOne)
{
    EXPECT_EQ(currentText(inspector(), "curObjName"), "<Undef>");
    for (const char* output : {"atoms", "links", "suppliers", "clients"})
        EXPECT_EQ(currentText(inspector(), output), "[]") << output;
    EXPECT_EQ(getVandrel()->getObjectInspector().get(), static_cast<IObjectInspector*>(m_inspector.get()));
    // Refreshing without a change sends nothing.
    m_inspector->onIdle(false);
    EXPECT_TRUE(m_log.entries.empty());

    // The newest inspector is the one the IDE reaches; destroyed, none is.
    Ref<ObjInspector> newer = makeObj<ObjInspector>();
    EXPECT_EQ(getVandrel()->getObjectInspector().get(), static_cast<IObjectInspector*>(newer.get()));
    newer = Ref<ObjInspector>();
    EXPECT_FALSE(getVandrel()->getObjectInspector());
}

TEST_F(ObjInspectorTest, DescribesAttributesSuppliersAndClients)
{
    Ref<InspectedThing> thing = makeObj<InspectedThing>();
    Ref<TextElt> element = makeObj<TextElt>(Str("e"));
    thing->caption = Str("hello");
    thing->first = element;
    thing->more.append(element);
    thing->more.append(makeObj<TextElt>(Str("f")));
    Ref<ThingHolder> holder = makeObj<ThingHolder>();
    holder->one = thing;
    holder->two = thing;

    deliver(inspector(), "setObj", makeObj<ObjTk>(Ref<Obj>(thing.get())));
    const std::string thingLabel = objectLabel(thing.get()).c_str();
    const std::string elementLabel = objectLabel(element.get()).c_str();
    EXPECT_EQ(thingLabel, "InspectedThing #" + std::to_string(InspectedThing::LocalType::instance()->indexOfInstance(thing.get())));
    EXPECT_EQ(m_log.names(), (std::vector<std::string>{"curObjName", "atoms", "links", "suppliers", "clients"}));
    EXPECT_EQ(currentText(inspector(), "curObjName"), thingLabel);
    EXPECT_EQ(currentText(inspector(), "atoms"), "[[Long] count\t5 | [Str] caption\thello]");
    EXPECT_EQ(currentText(inspector(), "links"), "[[TextElt] first\t" + elementLabel + " | [TextElt] nothing\t<Undef>]");
    // Each supplier once; the empty link gives nothing.
    Ref<TextSequence> supplierLines = dynamic_cast<TextSeqToken*>(inspector()->findOutput(Str("suppliers"))->getCurrentToken().get())->value();
    ASSERT_EQ(supplierLines->size(), 2);
    EXPECT_EQ(supplierLines->textAt(1).c_str(), elementLabel);
    // The holder once although it refers twice; the inspector holds it too. The object token,
    // gone now, held it as well: the next refresh sends the clients without it.
    EXPECT_NE(currentText(inspector(), "clients").find("ObjTk #"), std::string::npos);
    m_log.clear();
    m_inspector->refresh();
    EXPECT_EQ(m_log.names(), std::vector<std::string>{"clients"});
    const std::string clientsText = currentText(inspector(), "clients");
    EXPECT_NE(clientsText.find(objectLabel(holder.get()).c_str()), std::string::npos);
    EXPECT_NE(clientsText.find(objectLabel(m_inspector.get()).c_str()), std::string::npos);
    EXPECT_EQ(clientsText.find(objectLabel(holder.get()).c_str()), clientsText.rfind(objectLabel(holder.get()).c_str()));

    // The same object again sends nothing new; a changed value re-sends only the atoms.
    m_log.clear();
    m_inspector->setObject(Ref<Obj>(thing.get()));
    EXPECT_EQ(m_inspector->getObject().get(), static_cast<Obj*>(thing.get()));
    EXPECT_TRUE(m_log.entries.empty());
    thing->count = 7;
    m_inspector->onIdle(false);
    EXPECT_EQ(m_log.entries, (std::vector<std::string>{"atoms=[[Long] count\t7 | [Str] caption\thello]"}));

    // An empty object token clears it.
    m_log.clear();
    deliver(inspector(), "setObj", makeObj<ObjTk>());
    EXPECT_EQ(currentText(inspector(), "curObjName"), "<Undef>");
    EXPECT_EQ(m_log.entries.size(), 5u);
}

TEST_F(ObjInspectorTest, TheManagersInspectorTakesObjectsThroughItsInterface)
{
    Ref<IObjectInspector> registered = getVandrel()->getObjectInspector();
    ASSERT_TRUE(registered);
    Ref<InspectedThing> thing = makeObj<InspectedThing>();
    registered->setObject(Ref<Obj>(thing.get()));
    EXPECT_EQ(registered->getObject().get(), static_cast<Obj*>(thing.get()));
    EXPECT_EQ(m_inspector->getObject().get(), static_cast<Obj*>(thing.get()));
    EXPECT_EQ(currentText(inspector(), "curObjName"), std::string(objectLabel(thing.get()).c_str()));
    ASSERT_FALSE(m_log.entries.empty());
    EXPECT_EQ(m_log.entries.front(), "curObjName=" + std::string(objectLabel(thing.get()).c_str()));
    // The same object again: refreshed, nothing changed, nothing sent.
    m_log.clear();
    registered->setObject(Ref<Obj>(thing.get()));
    EXPECT_TRUE(m_log.entries.empty());
    // An empty reference inspects nothing.
    registered->setObject(Ref<Obj>());
    EXPECT_FALSE(registered->getObject());
    EXPECT_EQ(currentText(inspector(), "curObjName"), "<Undef>");
}

TEST_F(ObjInspectorTest, LabelsSelectLiveInstancesAndNothingElse)
{
    Ref<InspectedThing> oldest = makeObj<InspectedThing>();
    Ref<InspectedThing> newest = makeObj<InspectedThing>();
    Type* type = InspectedThing::LocalType::instance();
    const int count = type->instanceCount();
    ASSERT_GE(count, 2);
    Obj* first = type->instanceAt(1);
    struct Case {
        std::string text;
        Obj* selected;   // null: nothing changes
    };
    const Case cases[] = {
        {"InspectedThing #1", first},
        {"InspectedThing #" + std::to_string(count), newest.get()},
        {"InspectedThing#1", nullptr},      // the whole text is taken as the type name
        {"InspectedThing 1", nullptr},      // no "#": number 0
        {"InspectedThing #0", nullptr},
        {"InspectedThing #-1", nullptr},
        {"InspectedThing #" + std::to_string(count + 1), nullptr},
        {"NoSuchType #1", nullptr},
        {"", nullptr},
    };
    for (const Case& each : cases) {
        m_inspector->setObject(Ref<Obj>(oldest.get()));
        m_log.clear();
        deliver(inspector(), "setObjName", makeObj<TextTk>(Str(each.text.c_str())));
        Obj* expected = each.selected ? each.selected : oldest.get();
        EXPECT_EQ(m_inspector->getObject().get(), expected) << each.text;
        if (!each.selected || each.selected == oldest.get())
            EXPECT_TRUE(m_log.entries.empty()) << each.text;
        else
            EXPECT_EQ(m_log.entries.at(0), "curObjName=" + each.text) << each.text;
    }
    // A label the inspector wrote selects the same object again.
    m_inspector->setObject(Ref<Obj>(newest.get()));
    const Str label = objectLabel(newest.get());
    m_inspector->setObject(Ref<Obj>(oldest.get()));
    deliver(inspector(), "setObjName", makeObj<TextTk>(label));
    EXPECT_EQ(m_inspector->getObject().get(), static_cast<Obj*>(newest.get()));
}

namespace {
class ObjInspectorViewTest : public IdeFixture {};
} // namespace

TEST_F(ObjInspectorViewTest, IdleStepsOfAVisibleWorkScreenFollowTheObject)
{
    plat::WindowHandle screen = page();
    Ref<Processor> processor = processorOf(newView(screen, "ObjInspector"));
    auto* inspector = dynamic_cast<ObjInspector*>(processor.get());
    ASSERT_TRUE(inspector);
    Ref<InspectedThing> thing = makeObj<InspectedThing>();
    inspector->setObject(Ref<Obj>(thing.get()));
    EmitLog log;
    log.watch(processor);
    thing->count = 11;
    plat::showWindow(screen, false);
    m_manager->onIdle();
    EXPECT_TRUE(log.entries.empty());
    plat::showWindow(screen, true);
    m_manager->onIdle();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"atoms=[[Long] count\t11 | [Str] caption\t]"}));
    log.detach();
}

} // namespace ide_test
