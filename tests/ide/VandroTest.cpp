#include "IdeProcessorsSupport.h"
#include "ide/Vandro.h"

namespace ide_test {

namespace {

const std::vector<std::string> refreshOrder = {"designMode", "drawBackground", "curCat", "plugCompoCurCat", "curCompo", "stats"};

class VandroTest : public IdeFixture {
protected:
    void SetUp() override
    {
        IdeFixture::SetUp();
        m_manager->setDrawBackground(true);
        m_screen = page();
        m_view = newView(m_screen, "Vandro");
        m_vandro = processorOf(m_view);
        ASSERT_TRUE(dynamic_cast<Vandro*>(m_vandro.get()));
        m_log.watch(m_vandro);
    }
    void TearDown() override
    {
        m_log.detach();
        m_vandro = Ref<Processor>();
        m_manager->setBasePath(Str(""));
        IdeFixture::TearDown();
    }
    plat::WindowHandle m_screen;
    Ref<ProcessorView> m_view;
    Ref<Processor> m_vandro;
    EmitLog m_log;
};

} // namespace

TEST_F(VandroTest, CatalogueIsKeptFromConstruction)
{
    const std::string tokens = currentText(m_vandro, "tokenTypes");
    EXPECT_NE(tokens.find("BooleanToken"), std::string::npos);
    EXPECT_NE(tokens.find("ActiveXToken"), std::string::npos);
    EXPECT_NE(currentText(m_vandro, "plugObjTypes").find("Vandro"), std::string::npos);
    EXPECT_NE(currentText(m_vandro, "categories").find("Vandrel"), std::string::npos);
    // The refreshed outputs hold nothing before the first idle pass.
    EXPECT_EQ(currentText(m_vandro, "designMode"), "<none>");
    EXPECT_EQ(currentText(m_vandro, "stats"), "<none>");
    // A type sequence token is never made by name.
    EXPECT_FALSE(TypeSeqTk::LocalType::instance()->isConcrete());
}

TEST_F(VandroTest, FirstIdleSendsSixOutputsInOrderThenOnlyAfterAChange)
{
    m_manager->onIdle();
    EXPECT_EQ(m_log.names(), refreshOrder);
    EXPECT_EQ(m_log.entries.at(0), "designMode=true");
    EXPECT_EQ(m_log.entries.at(1), "drawBackground=true");
    EXPECT_EQ(m_log.entries.at(2), "curCat=Vandrel");
    EXPECT_NE(m_log.entries.at(3).find("Vandro"), std::string::npos);
    EXPECT_EQ(m_log.entries.at(4), "curCompo=Vandro");
    EXPECT_NE(m_log.entries.at(5).find(" token types | "), std::string::npos);
    EXPECT_NE(m_log.entries.at(5).find(" 1 views]"), std::string::npos);

    m_log.clear();
    m_manager->onIdle();
    EXPECT_TRUE(m_log.entries.empty());

    // Unchanged settings and the flags no output reports move nothing.
    deliver(m_vandro, "setDesignMode", makeObj<BoolTk>(true));
    deliver(m_vandro, "setDrawBackground", makeObj<BoolTk>(true));
    deliver(m_vandro, "setDebugMode", makeObj<BoolTk>(true));
    deliver(m_vandro, "setDoubleBuffering", makeObj<BoolTk>(false));
    deliver(m_vandro, "setAutoMagnify", makeObj<BoolTk>(true));
    deliver(m_vandro, "debug", makeObj<StatelessToken>());
    EXPECT_TRUE(m_manager->isDebugMode());
    EXPECT_FALSE(m_manager->isDoubleBuffering());
    EXPECT_TRUE(m_manager->isAutoMagnify());
    m_manager->onIdle();
    EXPECT_TRUE(m_log.entries.empty());
    m_manager->setDebugMode(false);
    m_manager->setDoubleBuffering(true);
    m_manager->setAutoMagnify(false);

    // A change is not reported inside the handler, but at the next idle pass, all six again.
    deliver(m_vandro, "setDrawBackground", makeObj<BoolTk>(false));
    EXPECT_TRUE(m_log.entries.empty());
    m_manager->onIdle();
    EXPECT_EQ(m_log.names(), refreshOrder);
    EXPECT_EQ(m_log.entries.at(1), "drawBackground=false");
}

TEST_F(VandroTest, HiddenWorkScreenIsNotPolledUntilShown)
{
    plat::showWindow(m_screen, false);
    m_manager->onIdle();
    EXPECT_TRUE(m_log.entries.empty());
    // The setting still takes effect at once.
    deliver(m_vandro, "setDrawBackground", makeObj<BoolTk>(false));
    EXPECT_FALSE(m_manager->isDrawBackground());
    plat::showWindow(m_screen, true);
    m_manager->onIdle();
    EXPECT_EQ(m_log.names(), refreshOrder);
}

TEST_F(VandroTest, TwoInstancesReportTheSameSettings)
{
    Ref<Processor> second = processorOf(newView(m_screen, "Vandro", {100, 10, 180, 50}));
    EmitLog secondLog;
    secondLog.watch(second);
    m_manager->onIdle();
    m_log.clear();
    secondLog.clear();
    deliver(second, "setCurCompo", makeObj<TextTk>(Str("IdeSink")));
    m_manager->onIdle();
    EXPECT_EQ(m_log.entries, secondLog.entries);
    EXPECT_EQ(m_log.entries.at(2), "curCat=IdeTest");
    EXPECT_EQ(m_log.entries.at(4), "curCompo=IdeSink");
}

TEST_F(VandroTest, CategoriesAndComponents)
{
    m_manager->onIdle();
    m_log.clear();
    // A category without processor types empties the component and its list.
    deliver(m_vandro, "setCurCategory", makeObj<TextTk>(Str("No Such Category")));
    m_manager->onIdle();
    ASSERT_EQ(m_log.entries.size(), 6u);
    EXPECT_EQ(m_log.entries.at(2), "curCat=No Such Category");
    EXPECT_EQ(m_log.entries.at(3), "plugCompoCurCat=[]");
    EXPECT_EQ(m_log.entries.at(4), "curCompo=");
    // A category with types selects its first one.
    m_log.clear();
    deliver(m_vandro, "setCurCategory", makeObj<TextTk>(Str("IdeTest")));
    m_manager->onIdle();
    EXPECT_EQ(m_log.entries.at(4), "curCompo=IdeSource");
    // An unknown component keeps the category.
    m_log.clear();
    deliver(m_vandro, "setCurCompo", makeObj<TextTk>(Str("NoSuchProcessor")));
    m_manager->onIdle();
    EXPECT_EQ(m_log.entries.at(2), "curCat=IdeTest");
    EXPECT_EQ(m_log.entries.at(4), "curCompo=NoSuchProcessor");
}

TEST_F(VandroTest, CreateCompoSendsTheControlValue)
{
    const std::string classId = Vandro::controlClassIdText().c_str();
    struct Case {
        const char* component;
        std::string expected;
    };
    const Case cases[] = {
        {"IdeSink", classId + " 80x40"},   // no size of its own
        {"NoSuchProcessor", classId},      // cannot be made: no valid size
    };
    for (const Case& each : cases) {
        m_manager->setCurrentComponent(Str(each.component));
        m_log.clear();
        deliver(m_vandro, "createCompo", makeObj<StatelessToken>());
        ASSERT_EQ(m_log.entries.size(), 1u) << each.component;
        EXPECT_EQ(m_log.entries.at(0), "newControl=" + each.expected) << each.component;
    }
    // The event output keeps nothing.
    EXPECT_EQ(currentText(m_vandro, "newControl"), "<none>");
    EXPECT_EQ(classId.size(), 38u);
    EXPECT_EQ(classId.front(), '{');
}

TEST_F(VandroTest, SetPathStoresThePathAndRedeliversDefaults)
{
    Ref<ProcessorView> sink = newView(m_screen, "IdeSink", {100, 100, 180, 140});
    received().clear();
    deliver(m_vandro, "setPath", makeObj<TextTk>(Str("C:\\projects\\demo")));
    EXPECT_STREQ(m_manager->getBasePath().c_str(), "C:\\projects\\demo\\");
    EXPECT_EQ(received(), (std::vector<std::string>{"a:0", "b:0"}));
    received().clear();
    deliver(m_vandro, "setPath", makeObj<TextTk>(Str("")));
    EXPECT_STREQ(m_manager->getBasePath().c_str(), "");
    EXPECT_EQ(received().size(), 2u);
}

} // namespace ide_test
