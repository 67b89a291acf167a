// Tab strips on real player pages: the page text that a tab strip fires when a tab is clicked
// moves the player to that page through the page script, as its palette description asks. A
// strip on the main page survives its pages; a strip on a page is destroyed by the very page
// change its click asked for, and nothing of it runs or fires afterwards (the sanitizer build
// runs this too); created again with its page, it selects its kept tab and fires its page text
// once more.
#include "PlayerCtrlTestSupport.h"

#include "components/widgets/tabs/TabStrips.h"
#include "ide/StoredRecords.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/sys/Clock.h"
#include "player/TeskObject.h"
#include "player/TeskPage.h"
#include "tests/components/widgets/tabs/TabStripPoint.h"

using namespace plat;
using namespace playerctrl_test;

namespace {

// The saved state of a PlugCompo control carrying a TabStrip with these captions and kept tab.
std::vector<uint8_t> tabStripState(const std::string& name, std::initializer_list<const char*> captions,
    int32_t keptTab, const Rect& rect)
{
    Ref<TextSequence> texts = makeObj<TextSequence>();
    for (const char* caption : captions)
        texts->append(Str(caption));
    Ref<PlugObjSD> record = storedRecord("TabStrip", {{"captions", Ref<Obj>(makeObj<TextSeqTk>(texts).get())}});
    Ref<TabStripPD> kept = makeObj<TabStripPD>();
    kept->curTabNum = keptTab;
    record->projData = Ref<Obj>(kept.get());
    return plugCompoState(name, rect, record);
}

// The script's answer to a page text: it says so, then goes to the page of that name.
TeskHandler goToThePage() { return handler("SendText", "MsgBox \"tab \" & Val\r\nTeskDocument.GotoPage Val", "Val"); }

TeskObjectRecord tabStrip(const std::string& name, std::initializer_list<const char*> captions, int32_t keptTab)
{
    const Rect rect {10, 10, 330, 40};
    TeskObjectRecord record = object(plugCompoClassText(), name, rect, {goToThePage()});
    record.state = tabStripState(name, captions, keptTab, rect);
    return record;
}

class PlayerTabStrip : public PlayedPlugCompoTest {
protected:
    static TabStripProcessor* stripOf(TeskPage* page, size_t index = 0)
    {
        return dynamic_cast<TabStripProcessor*>(plugCompoProcessor(page, index));
    }
    // Clicks the middle of tab n of the strip, as a user would.
    void clickTab(TabStripProcessor* strip, int32_t n)
    {
        std::optional<Point> point = vn::testing::pointOnTab(*strip->getStripWindow(), n);
        ASSERT_TRUE(point) << "no tab " << n;
        TestClock::advance(2000);
        clickAt(strip->getStripWindow()->handle(), *point);
    }
    static std::vector<std::string> moved(const std::string& to)
    {
        return {"event OnExitingPage", "box VBScript | enter " + to, "event OnEnteringPage"};
    }
    static std::vector<TeskPageRecord> pages(int count)
    {
        std::vector<TeskPageRecord> list;
        for (int n = 0; n < count; ++n) {
            const std::string name = "Page" + std::to_string(n);
            list.push_back(page(name, {handler("OnEnteringPage", "MsgBox \"enter " + name + "\"")}));
        }
        return list;
    }
};

TEST_F(PlayerTabStrip, AStripOnTheMainPageNavigatesThePages)
{
    TeskDocument doc = document(pages(3));
    doc.mainPage->objects.push_back(tabStrip("Nav", {"First", "Second", "Third"}, 1));
    open(doc);
    // The first idle pass selected the kept tab: its page text went to the script, which asked
    // for the page that was current already.
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | enter Page0", "event OnEnteringPage",
                                                        "box VBScript | tab Page0"}));
    EXPECT_EQ(currentPage(), "Page0");
    TabStripProcessor* strip = stripOf(m_player->mainPage());
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->getStripWindow()->getCurTab(), 1);

    clickTab(strip, 3);
    pump();
    std::vector<std::string> expected = {"box VBScript | tab Page2"};
    for (const std::string& line : moved("Page2"))
        expected.push_back(line);
    EXPECT_EQ(m_log.take(), expected);
    EXPECT_EQ(currentPage(), "Page2");
    EXPECT_EQ(stripOf(m_player->mainPage()), strip) << "the main page's strip stays";

    clickTab(strip, 2);
    pump();
    EXPECT_EQ(currentPage(), "Page1");
    EXPECT_EQ(strip->pd->curTabNum.get(), 2);
}

TEST_F(PlayerTabStrip, AStripTakenDownByThePageChangeItAskedForDoesNothingMore)
{
    std::vector<TeskPageRecord> list = pages(2);
    list[0].objects.push_back(tabStrip("Tabs", {"One", "Two"}, 1));
    open(document(list));
    EXPECT_EQ(m_log.take(), (std::vector<std::string> {"box VBScript | enter Page0", "event OnEnteringPage",
                                                        "box VBScript | tab Page0"}));
    TeskObject* object = m_player->currentPage()->objects()[0].get();
    TabStripProcessor* strip = stripOf(m_player->currentPage());
    ASSERT_TRUE(strip);
    WeakRef<TabStripProcessor> alive(strip);

    clickTab(strip, 2);   // the page change waits until the click's event has returned
    pump();
    std::vector<std::string> expected = {"box VBScript | tab Page1"};
    for (const std::string& line : moved("Page1"))
        expected.push_back(line);
    EXPECT_EQ(m_log.take(), expected);
    EXPECT_EQ(currentPage(), "Page1");
    EXPECT_FALSE(object->hasControl());
    EXPECT_FALSE(alive) << "the strip went with its control";
    pump();
    EXPECT_TRUE(m_log.take().empty()) << "nothing comes from the strip after it is gone";

    // Made again with its page, the strip selects the tab it kept and fires its page text once
    // more: the script goes back to the page of that tab.
    ASSERT_TRUE(call(playerDispatch::gotoPage, {Variant(u"Page0")}));
    pump();
    expected = moved("Page0");
    expected.push_back("box VBScript | tab Page1");
    for (const std::string& line : moved("Page1"))
        expected.push_back(line);
    EXPECT_EQ(m_log.take(), expected);
    EXPECT_EQ(currentPage(), "Page1");
}

} // namespace
