// The tab strips: their palette rows and ports; clicks, prevTab and nextTab firing the page text
// at once and then curTab, disabled tabs and wrapping; the kept tab restored at the first idle
// pass; a repaint moving off a disabled tab; captions from a dictionary; hints; the background;
// and a host that takes the control down from inside the page text.
#include "TabStripsTestSupport.h"

#include "components/PaletteGolden.h"
#include "platform/gui/SystemColors.h"
#include "ui/GdiHelpers.h"

using namespace tabs_test;

namespace {

using component_test::portsOf;

TEST(TabStripsPalette, RowsInPaletteOrderAsOneBlock)
{
    const component_test::GoldenRow golden[] = {
        {"Tabs", "TabStrip", "Tab Strip / Needs a \"SendText\" event handler like : PlayerWrapper1.GotoPage Val"},
        {"Tabs", "IntlTabStrip",
         "Tab Strip (International) / Needs a \"SendText\" event handler like : PlayerWrapper1.GotoPage Val"},
    };
    component_test::expectPaletteBlock(golden);
}

TEST(TabStripsPalette, PortsDefaultsAndProjectData)
{
    const std::vector<std::string> common = {
        "in hintsIds:TextSeqToken",        "in look:WidgetLookToken",        "in style:TabStripStyleToken",
        "in backCol:ColorToken",           "in placement:PlacementToken",    "in enabled:BooleanSeqToken",
        "in prevTab:StatelessToken (event)", "in nextTab:StatelessToken (event)",
    };
    struct Case {
        const char* type;
        std::vector<std::string> own;
    };
    const Case cases[] = {
        {"TabStrip", {"in captions:TextSeqToken"}},
        {"IntlTabStrip", {"in dico:DicoToken", "in captionsIds:TextSeqToken"}},
    };
    for (const Case& c : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(c.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << c.type;
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        expected.push_back("out curTab:IntegerToken");
        EXPECT_EQ(portsOf(*made), expected) << c.type;
        for (InputPort* input : made->inputs) {
            const std::string name = input->getName().c_str();
            EXPECT_EQ(input->isAutoConnecting(), name == "look" || name == "style" || name == "dico") << name;
        }
        EXPECT_TRUE(dynamic_cast<PlacementVarTk*>(made->findInput(Str("placement"))->getDefaultToken().get()));
        EXPECT_TRUE(dynamic_cast<TabStripStyleDefaultTk*>(made->findInput(Str("style"))->getDefaultToken().get()));
        EXPECT_TRUE(made->isWidget());
        Ref<TabStripPD> data = refCast<TabStripPD>(made->getProjectData());
        ASSERT_TRUE(data);
        EXPECT_EQ(data->curTabNum.get(), 1);
        made->disconnectAll();
    }
    Ref<Processor> base = getVandrel()->createProcessor(Str("TabStripProcessor"), plat::WindowHandle());
    EXPECT_TRUE(!base || base->isDummy());
}

TEST(TabStripsPalette, BackgroundDefaultIsTheButtonFaceOfTheMomentOfConstruction)
{
    plat::setSystemColor(plat::SystemColor::ButtonFace, plat::rgb(10, 20, 30));
    Ref<Processor> made = getVandrel()->createProcessor(Str("TabStrip"), plat::WindowHandle());
    plat::setSystemColor(plat::SystemColor::ButtonFace, plat::rgb(40, 50, 60));
    Ref<ColorToken> color = refCast<ColorToken>(made->findInput(Str("backCol"))->getDefaultToken());
    plat::resetSystemColors();
    ASSERT_TRUE(color);
    EXPECT_EQ(color->toCol24(), (Col24{10, 20, 30}));
    made->disconnectAll();
}

class TabStripTest : public TabStripFixture {};

TEST_F(TabStripTest, AClickFiresThePageTextAtOnceThenCurTab)
{
    Ref<TabStripProcessor> strip = placeStrip("TabStrip");
    ASSERT_TRUE(strip);
    inject(strip, "captions", textsToken({"A", "B", "C"}));
    EXPECT_TRUE(take().empty()) << "captions fire nothing";
    EXPECT_FALSE(state.modified);

    click(strip, 2);
    EXPECT_EQ(take(), (Log{"SendText Page1", "curTab 2"}));
    EXPECT_EQ(strip->pd->curTabNum.get(), 2);
    EXPECT_EQ(strip->getStripWindow()->getCurTab(), 2);
    EXPECT_TRUE(state.modified);
    click(strip, 2);
    EXPECT_TRUE(take().empty()) << "the current tab again";
    click(strip, 1);
    EXPECT_EQ(take(), (Log{"SendText Page0", "curTab 1"}));

    // New captions keep the current tab's number and fire nothing.
    inject(strip, "captions", textsToken({"X", "Y"}));
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(strip->getStripWindow()->getCurTab(), 1);
}

TEST_F(TabStripTest, DisabledTabsIgnoreClicksAndTabsBeyondTheSequenceAreEnabled)
{
    Ref<TabStripProcessor> strip = placeStrip("TabStrip");
    ASSERT_TRUE(strip);
    inject(strip, "captions", textsToken({"A", "B", "C"}));
    inject(strip, "enabled", flagsToken({true, false}));
    click(strip, 2);
    EXPECT_TRUE(take().empty());
    click(strip, 3);
    EXPECT_EQ(take(), (Log{"SendText Page2", "curTab 3"}));
}

TEST_F(TabStripTest, PrevAndNextWalkCyclicallyOverEnabledTabs)
{
    struct Case {
        int32_t tabs;
        std::vector<bool> enabled;
        int32_t start;
        const char* input;
        Log expected;
    };
    const Case cases[] = {
        {3, {}, 3, "nextTab", {"SendText Page0", "curTab 1"}},
        {3, {}, 1, "prevTab", {"SendText Page2", "curTab 3"}},
        {3, {}, 2, "nextTab", {"SendText Page2", "curTab 3"}},
        {3, {true, true, false}, 1, "prevTab", {"SendText Page1", "curTab 2"}},
        {4, {true, false, false, true}, 1, "nextTab", {"SendText Page3", "curTab 4"}},
        {3, {true, false, false}, 1, "nextTab", {}},
        {3, {true, false, false}, 1, "prevTab", {}},
        {3, {false, true}, 0, "nextTab", {"SendText Page1", "curTab 2"}},   // nothing current yet
        {3, {}, 0, "prevTab", {"SendText Page0", "curTab 1"}},
        {0, {}, 0, "nextTab", {}},
        {0, {}, 0, "prevTab", {}},
    };
    const char* const captions[] = {"A", "B", "C", "D"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " from " + std::to_string(c.start) + " of " + std::to_string(c.tabs));
        Ref<TabStripProcessor> strip = placeStrip("TabStrip");
        ASSERT_TRUE(strip);
        Ref<TextSequence> sequence = makeObj<TextSequence>();
        for (int32_t i = 0; i < c.tabs; ++i)
            sequence->append(Str(captions[i]));
        inject(strip, "captions", Ref<Token>(makeObj<TextSeqTk>(sequence).get()));
        if (c.start > 0)
            strip->getStripWindow()->selectTab(c.start);
        Ref<BooleanSequence> flags = makeObj<BooleanSequence>();
        for (bool flag : c.enabled)
            flags->append(flag);
        inject(strip, "enabled", Ref<Token>(makeObj<BoolSeqTk>(flags).get()));
        take();
        inject(strip, c.input, signal());
        EXPECT_EQ(take(), c.expected);
        strip->disconnectAll();
    }
}

// A strip's control texts with these captions, enabled flags and kept tab; made on a page of
// its own that is then hidden, so that only the restored copy runs idle steps.
struct StoredStrip {
    Str presentation;
    Str stored;
};

class TabStripRestoreTest : public TabStripFixture {
protected:
    StoredStrip storedStrip(std::initializer_list<const char*> captions, std::initializer_list<bool> enabled,
                            int32_t kept)
    {
        plat::WindowHandle other = page(false, {0, 0, 300, 100});
        m_manager->setCurrentComponent(Str("TabStrip"));
        Ref<ProcessorView> view = makeObj<ProcessorView>(control(other), &state, nullptr, true);
        m_views.push_back(view);
        plat::showWindow(other, plat::sw::hide);
        Ref<TabStripProcessor> strip = refCast<TabStripProcessor>(view->getProcessor());
        strip->findInput(Str("captions"))->setDefaultToken(textsToken(captions));
        strip->findInput(Str("enabled"))->setDefaultToken(flagsToken(enabled));
        Ref<TabStripPD> data = makeObj<TabStripPD>();
        data->curTabNum = kept;
        strip->setProjectData(Ref<Obj>(data.get()));
        return {view->buildPresentationData(), view->buildStoredData()};
    }
};

TEST_F(TabStripRestoreTest, TheKeptTabIsSelectedAtTheFirstIdlePass)
{
    struct Case {
        std::vector<bool> enabled;
        int32_t kept;
        Log fired;
        int32_t current;
        bool modified;
    };
    const Case cases[] = {
        {{}, 3, {"SendText Page2", "curTab 3"}, 3, false},
        {{}, 7, {"SendText Page4", "curTab 5"}, 5, true},   // clamped to the last tab
        {{}, -2, {"SendText Page0", "curTab 1"}, 1, true},
        {{true, true, false}, 3, {}, 0, false},              // the kept tab is disabled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        StoredStrip texts = c.enabled.empty() ? storedStrip({"A", "B", "C", "D", "E"}, {}, c.kept)
                                              : storedStrip({"A", "B", "C", "D", "E"}, {true, true, false}, c.kept);
        Ref<TabStripProcessor> strip = loadStrip(texts.presentation, texts.stored);
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->pd->curTabNum.get(), c.kept) << "the stored data";
        EXPECT_EQ(strip->getStripWindow()->getCurTab(), 0) << "nothing current before the idle pass";
        m_manager->onIdle();   // links the page, then the first idle step
        EXPECT_EQ(take(), c.fired);
        EXPECT_EQ(strip->getStripWindow()->getCurTab(), c.current);
        EXPECT_EQ(strip->pd->curTabNum.get(), c.current ? c.current : c.kept);
        EXPECT_EQ(state.modified, c.modified);
        m_manager->onIdle();
        EXPECT_TRUE(take().empty()) << "only the first idle step restores";
        if (c.current == 0) {
            inject(strip, "nextTab", signal());
            EXPECT_EQ(take(), (Log{"SendText Page0", "curTab 1"}));
        }
        strip->disconnectAll();
    }
}

TEST_F(TabStripRestoreTest, EmptyCaptionsSelectNothingAtTheFirstIdlePass)
{
    StoredStrip texts = storedStrip({}, {}, 1);
    Ref<TabStripProcessor> strip = loadStrip(texts.presentation, texts.stored);
    ASSERT_TRUE(strip);
    m_manager->onIdle();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(strip->getStripWindow()->getCurTab(), 0);
}

TEST_F(TabStripTest, ARepaintMovesOffADisabledCurrentTab)
{
    struct Case {
        std::initializer_list<bool> enabled;
        Log fired;
        int32_t current;
    };
    const Case cases[] = {
        {{true, false, false}, {"SendText Page3", "curTab 4"}, 4},
        {{false, false, false, false}, {}, 2},
    };
    for (const Case& c : cases) {
        Ref<TabStripProcessor> strip = placeStrip("TabStrip");
        ASSERT_TRUE(strip);
        inject(strip, "captions", textsToken({"A", "B", "C", "D"}));
        strip->getStripWindow()->selectTab(2);
        take();
        inject(strip, "enabled", flagsToken(c.enabled));
        EXPECT_TRUE(take().empty()) << "nothing before the repaint";
        strip->refresh();
        EXPECT_EQ(take(), c.fired);
        EXPECT_EQ(strip->getStripWindow()->getCurTab(), c.current);
        strip->disconnectAll();
    }
}

TEST_F(TabStripTest, InternationalCaptionsAreTranslatedAgainForEveryDictionaryAndKeys)
{
    Ref<TabStripProcessor> strip = placeStrip("IntlTabStrip");
    ASSERT_TRUE(strip);
    Ref<MapDico> dictionary = makeObj<MapDico>();
    dictionary->add(Str("k1"), Str("One"));
    inject(strip, "dico", Ref<Token>(dictionary.get()));
    Ref<TextSequence> keys = texts({"k1", "k2"});
    inject(strip, "captionsIds", Ref<Token>(makeObj<TextSeqTk>(keys).get()));
    Ref<TextSequence> shown = strip->getStripWindow()->getTexts();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), 2);
    EXPECT_STREQ(shown->textAt(1).c_str(), "One");
    EXPECT_STREQ(shown->textAt(2).c_str(), "[k2]");
    EXPECT_EQ(refCast<IntlTabStrip>(strip)->curTextsKeys.get(), keys.get()) << "the token's own sequence";

    Ref<MapDico> other = makeObj<MapDico>();
    other->add(Str("k1"), Str("Un"));
    other->add(Str("k2"), Str("Deux"));
    inject(strip, "dico", Ref<Token>(other.get()));
    shown = strip->getStripWindow()->getTexts();
    EXPECT_STREQ(shown->textAt(1).c_str(), "Un");
    EXPECT_STREQ(shown->textAt(2).c_str(), "Deux");
    EXPECT_TRUE(take().empty());
    click(strip, 2);
    EXPECT_EQ(take(), (Log{"SendText Page1", "curTab 2"}));
}

TEST_F(TabStripTest, HintOfTheTabUnderTheCursor)
{
    Ref<TabStripProcessor> strip = placeStrip("TabStrip");
    ASSERT_TRUE(strip);
    inject(strip, "captions", textsToken({"A", "B", "C"}));
    Str hint;
    EXPECT_FALSE(strip->getHintText(hint)) << "no hint sequence yet";
    inject(strip, "hintsIds", textsToken({"h1", ""}));
    plat::WindowHandle window = strip->getStripWindow()->handle();
    struct Case {
        int32_t tab;
        bool answer;
        const char* text;
    };
    for (const Case& c : {Case{1, true, "h1"}, Case{2, false, ""}, Case{3, false, ""}}) {
        plat::Point point = pointOnTab(strip, c.tab);
        plat::clientToScreen(window, point);
        plat::setCursorPosition(point);
        hint = Str("before");
        EXPECT_EQ(strip->getHintText(hint), c.answer) << c.tab;
        if (c.answer) {
            EXPECT_STREQ(hint.c_str(), c.text);
        }
    }
    plat::Point outside{5, 300};
    plat::clientToScreen(window, outside);
    plat::setCursorPosition(outside);
    EXPECT_FALSE(strip->getHintText(hint));
}

TEST_F(TabStripTest, UnconnectedBackgroundPaintsTheButtonFace)
{
    plat::setSystemColor(plat::SystemColor::ButtonFace, plat::rgb(10, 20, 30));
    Ref<TabStripProcessor> strip = placeStrip("TabStrip", {10, 10, 250, 60});
    plat::resetSystemColors();
    ASSERT_TRUE(strip);
    inject(strip, "captions", textsToken({"A"}));
    strip->refresh();
    plat::Point corner{230, 10};   // right of the only tab, above the strip's body
    plat::WindowHandle window = strip->getStripWindow()->handle();
    plat::clientToScreen(window, corner);
    auto surface = plat::windowSurface(window);
    std::lock_guard lock(surface->mutex);
    EXPECT_EQ(surface->surface.pixel(corner.x - surface->origin.x, corner.y - surface->origin.y),
              plat::rgbPixel(10, 20, 30));
}

// A host whose SendText handler takes the strip's control down, as a page change would: the
// page text is the last thing the strip does, whatever road fired it.
TEST_F(TabStripTest, AControlTakenDownByItsPageTextDoesNothingMore)
{
    struct Case {
        const char* road;
        std::function<void(const Ref<TabStripProcessor>&)> fire;
    };
    const Case cases[] = {
        {"click", [this](const Ref<TabStripProcessor>& strip) { click(strip, 2); }},
        {"nextTab", [](const Ref<TabStripProcessor>& strip) { inject(strip, "nextTab", signal()); }},
        {"repaint",
         [](const Ref<TabStripProcessor>& strip) {
             inject(strip, "enabled", flagsToken({false}));
             strip->refresh();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        Ref<TabStripProcessor> placed = placeStrip("TabStrip");
        ASSERT_TRUE(placed);
        inject(placed, "captions", textsToken({"A", "B", "C"}));
        placed->getStripWindow()->selectTab(1);
        take();
        WeakRef<TabStripProcessor> strip(placed.get());
        sinks.onText = [this, strip] { destroyControlOf(Ref<TabStripProcessor>(strip.get())); };
        c.fire(placed);
        sinks.onText = nullptr;
        EXPECT_EQ(take(), (Log{"SendText Page1"})) << "no curTab after the control is gone";
        EXPECT_FALSE(strip) << "the processor went with its control";
        loop.pumpUntilIdle();
        m_manager->onIdle();
        EXPECT_TRUE(take().empty());
    }
}

} // namespace
