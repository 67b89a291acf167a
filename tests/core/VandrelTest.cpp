// The engine manager's catalogues, processor creation, settings and identifiers.
#include "DataflowTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace dataflow_test;

namespace {

class SizedPlain : public StdProcessor {
    VN_OBJ(SizedPlain)
    SizedPlain() = default;
};

class OnePerScreen : public StdProcessor {
    VN_OBJ(OnePerScreen)
    OnePerScreen() = default;
    bool isWidget() override { return true; }
};

VN_REGISTER_PROCESSOR(SizedPlain, "Dataflow Test", "A plain processor");
VN_REGISTER_PROCESSOR(OnePerScreen, "Dataflow Test / Limited", "One on all screens", 1, -1);

TEST(VandrelTest, IsOneObjectMadeOnFirstUse)
{
    EXPECT_NE(getVandrel(), nullptr);
    EXPECT_EQ(getVandrel(), getVandrel());
    EXPECT_EQ(Vandrel::existing(), getVandrel());
}

TEST(VandrelTest, FindTokenTypeFallsBackToUnknownAndLogs)
{
    FatalLogCapture log;
    Ref<TypeRef> integer = getVandrel()->findTokenType("IntegerToken");
    ASSERT_TRUE(integer);
    EXPECT_EQ(integer->typeName(), "IntegerToken");
    Ref<TypeRef> unknown = getVandrel()->findTokenType("NoSuchToken");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->typeName(), "UnknownToken");
    EXPECT_NE(log.text().find("token type NoSuchToken not found"), std::string::npos);
}

TEST(VandrelTest, CreatesProcessorsByNameWithDummiesForUnknownNames)
{
    Vandrel* manager = getVandrel();
    Ref<Processor> plain = manager->createProcessor("SizedPlain", plat::WindowHandle());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getType()->name(), std::string("SizedPlain"));
    EXPECT_FALSE(plain->isDummy());

    struct Case {
        const char* name;
    } unknown[] = {{"NoSuchProcessor"}, {"TypeRef"}, {""}};
    for (const Case& each : unknown) {
        Ref<Processor> made = manager->createProcessor(each.name, plat::WindowHandle());
        ASSERT_TRUE(made) << each.name;
        EXPECT_EQ(made->getType()->name(), std::string("Dummy"));
        EXPECT_TRUE(made->isDummy());
    }
}

TEST(VandrelTest, BeyondItsLimitAProcessorIsStillMadeButFlaggedDummy)
{
    Vandrel* manager = getVandrel();
    auto container = makeObj<FakeContainer>();
    auto view = makeObj<FakeView>();
    manager->setContainerFactory([&](plat::WindowHandle) { return Ref<ProViewContainer>(container.get()); });
    Ref<Processor> first = manager->createProcessor("OnePerScreen", plat::WindowHandle());
    EXPECT_FALSE(first->isDummy());
    view->processor = first;
    manager->registerView(view, false);
    Ref<Processor> second = manager->createProcessor("OnePerScreen", plat::WindowHandle());
    EXPECT_EQ(second->getType()->name(), std::string("OnePerScreen"));
    EXPECT_TRUE(second->isDummy());
    manager->unregisterView(view);
    manager->setContainerFactory(nullptr);
}

TEST(VandrelTest, CategoriesAndCurrentComponent)
{
    Vandrel* manager = getVandrel();
    std::vector<Str> categories = manager->listCategoryNames();
    auto position = [&](const char* name) {
        for (size_t i = 0; i < categories.size(); ++i)
            if (categories[i] == name)
                return int(i);
        return -1;
    };
    EXPECT_GE(position("Dataflow Test"), 0);
    EXPECT_GT(position("Dataflow Test / Limited"), position("Dataflow Test"));
    EXPECT_EQ(position(""), -1);   // token types create no category

    int count = manager->getChangeCount();
    manager->setCurrentCategory("Dataflow Test / Limited");
    EXPECT_EQ(manager->getCurrentComponent(), "OnePerScreen");
    EXPECT_EQ(manager->getChangeCount(), count + 2);
    manager->setCurrentCategory("Dataflow Test / Limited");   // the same: nothing
    EXPECT_EQ(manager->getChangeCount(), count + 2);
    std::vector<Str> names = manager->listTypeNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "OnePerScreen");

    int width = 0, height = 0;
    manager->getNewControlSize(width, height);   // a widget has its own size
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    manager->setCurrentComponent("SizedPlain");
    EXPECT_EQ(manager->getCurrentCategory(), "Dataflow Test");
    manager->getNewControlSize(width, height);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 40);
}

TEST(VandrelTest, StatisticsCountTheCatalogues)
{
    Vandrel* manager = getVandrel();
    std::vector<Str> lines = manager->dumpStatistics();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::to_string(manager->getTokenTypes()->size()) + " token types").c_str());
    EXPECT_EQ(lines[1], (std::to_string(manager->plugObjTypes()->size()) + " processor types").c_str());
    EXPECT_EQ(lines[2], (std::to_string(manager->listCategoryNames().size()) + " categories").c_str());
}

TEST(VandrelTest, PathsResolveAgainstTheBasePath)
{
    Vandrel* manager = getVandrel();
    struct Case {
        const char* base;
        const char* name;
        const char* resolved;
    } cases[] = {
        {"", "pic.bmp", "pic.bmp"},
        {"C:\\data", "pic.bmp", "C:\\data\\pic.bmp"},
        {"C:\\data\\", "sub\\pic.bmp", "C:\\data\\sub\\pic.bmp"},
        {"C:\\data", "D:\\abs.bmp", "D:\\abs.bmp"},
        {"rel", "x:y", "x:y"},
    };
    for (const Case& each : cases) {
        manager->setBasePath(each.base);
        EXPECT_EQ(manager->resolvePath(each.name), each.resolved) << each.base << " " << each.name;
    }
    manager->setBasePath("");
}

TEST(VandrelTest, SettingsAndTheirChangeCounter)
{
    Vandrel* manager = getVandrel();
    int count = manager->getChangeCount();
    manager->setDebugMode(true);
    manager->setAutoMagnify(true);
    manager->setDoubleBuffering(false);
    EXPECT_EQ(manager->getChangeCount(), count);
    EXPECT_TRUE(manager->isDebugMode());
    EXPECT_TRUE(manager->isAutoMagnify());
    EXPECT_TRUE(manager->isDesignMode());
    manager->setDesignMode(true);
    EXPECT_EQ(manager->getChangeCount(), count);
    manager->setDesignMode(false);
    EXPECT_EQ(manager->getChangeCount(), count + 1);
    EXPECT_FALSE(manager->isDesignMode());
    manager->setDrawBackground(false);
    EXPECT_EQ(manager->getChangeCount(), count + 2);
    manager->setDesignMode(true);
    manager->setDrawBackground(true);
    manager->setDebugMode(false);
    manager->setAutoMagnify(false);
    manager->setDoubleBuffering(true);

    Ref<Obj> dictionary = makeObj<TextTk>(Str("stands in for a dictionary"));
    manager->setDictionary(dictionary);
    EXPECT_EQ(manager->getDictionary().get(), dictionary.get());
    manager->setDictionary(Ref<Obj>());
    EXPECT_FALSE(manager->getDictionary());
    manager->onIdle();   // the background commands of the design-mode changes
}

TEST(VandrelTest, NewIdsAreUniqueLowerCaseUuidTexts)
{
    std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = Vandrel::newId().c_str();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(VandrelTest, StdProcessorMakesAPaneInItsHostWindow)
{
    plat::CreateParams host;
    host.style = plat::ws::visible;
    host.rect = {0, 0, 60, 30};
    plat::WindowHandle window = plat::createWindow(host);
    ASSERT_TRUE(window);
    {
        Ref<Processor> processor = getVandrel()->createProcessor("SizedPlain", plat::WindowHandle());
        auto* standard = dynamic_cast<StdProcessor*>(processor.get());
        ASSERT_NE(standard, nullptr);
        EXPECT_FALSE(standard->getPane());
        standard->createWindow(window, nullptr);
        ASSERT_TRUE(plat::isWindow(standard->getPane()));
        EXPECT_EQ(plat::parentOf(standard->getPane()), window);
        plat::Rect rect, hostRect;
        plat::clientRect(standard->getPane(), rect);
        plat::clientRect(window, hostRect);
        EXPECT_EQ(rect.right - rect.left, hostRect.right - hostRect.left);
        EXPECT_EQ(rect.bottom - rect.top, hostRect.bottom - hostRect.top);
        markNoDrag(standard->getPane());
        EXPECT_EQ(plat::windowText(standard->getPane()), "$TeskClient:NoDrag");
        plat::WindowHandle pane = standard->getPane();
        processor->unplug();
        EXPECT_FALSE(plat::isWindow(pane));
    }
    plat::destroyWindow(window);
}

} // namespace
