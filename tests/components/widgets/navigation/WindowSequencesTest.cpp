// The window-sequence model over synthetic pages of sibling windows: which windows qualify, the
// rows (seeded by the smallest bottom edge, strict overlap with the seed's band, tall windows,
// equal edges), the searches and their limit, positions, and the cursor.
#include "NavigationTestSupport.h"

#include "core/Exceptions.h"

#include <climits>

using namespace navigation_test;

namespace {

class WindowSequenceTest : public NavigationFixture {};

TEST_F(WindowSequenceTest, OnlyVisibleEnabledAndFocusableSiblingsQualify)
{
    EXPECT_EQ(WinSeq::build(screen, true, true)->size(), 0);
    EXPECT_EQ(WinRowSeq::build(WinSeq::build(screen, true, true))->size(), 0);

    window("plain", {10, 10, 50, 30});
    plat::showWindow(window("hidden", {60, 10, 100, 30}), plat::sw::hide);
    plat::WindowHandle disabled = window("disabled", {110, 10, 150, 30});
    plat::enableWindow(disabled, false);
    engineControl("display", "IntegerDisplay", {160, 10, 200, 30});
    engineControl("editor", "TextEdit", {210, 10, 290, 30});
    plat::WindowHandle inner = window("outer", {10, 50, 90, 80});
    plat::CreateParams params;
    params.style = plat::ws::child | plat::ws::visible;
    params.rect = {0, 0, 10, 10};
    params.parent = inner;
    names[plat::createWindow(params)] = "grandchild";

    EXPECT_EQ(sequenceText(WinSeq::build(screen, true, true)), "plain editor outer");
    EXPECT_EQ(sequenceText(WinSeq::build(screen, false, true)), "plain hidden editor outer");
    EXPECT_EQ(sequenceText(WinSeq::build(screen, true, false)), "plain disabled editor outer");
}

struct RowsCase {
    const char* name;
    std::vector<std::pair<const char*, plat::Rect>> windows;   // in z-order, the first on top
    const char* rows;
};

const RowsCase s_rowsCases[] = {
    {"rows top to bottom, each left to right",
     {{"c", {200, 10, 240, 30}}, {"a", {10, 12, 50, 28}}, {"d", {10, 60, 50, 80}}, {"b", {100, 5, 140, 35}}},
     "a b c | d"},
    {"a top edge on the seed's bottom edge starts a row of its own",
     {{"seed", {10, 10, 50, 30}}, {"touch", {60, 30, 100, 60}}},
     "seed | touch"},
    {"a window overlapping a member but not the seed's band waits for a later row",
     {{"seed", {10, 10, 50, 30}}, {"member", {60, 20, 100, 50}}, {"late", {110, 45, 150, 70}}},
     "seed member | late"},
    {"a tall window over two seeds' bands joins the upper row only",
     {{"upper", {10, 10, 50, 30}}, {"lower", {10, 40, 50, 60}}, {"tall", {100, 20, 140, 58}}},
     "upper tall | lower"},
    {"equal left edges keep the seed first, then z-order",
     {{"x", {10, 0, 50, 40}}, {"y", {10, 5, 50, 45}}, {"seed", {10, 10, 50, 30}}},
     "seed x y"},
    {"of equal bottom edges the one higher in z-order seeds",
     {{"first", {10, 20, 50, 40}}, {"second", {10, 35, 50, 40}}},
     "first second"},
};

TEST_F(WindowSequenceTest, RowsGroupedBySeedBands)
{
    for (const RowsCase& c : s_rowsCases) {
        SCOPED_TRACE(c.name);
        std::vector<plat::WindowHandle> made;
        for (const auto& [name, rect] : c.windows)
            made.push_back(window(name, rect));
        Ref<WinSeq> sequence = WinSeq::build(screen, true, true);
        Ref<WinRowSeq> rows = WinRowSeq::build(sequence);
        EXPECT_EQ(rowsText(rows), c.rows);
        EXPECT_EQ(sequence->size(), 0) << "the sequence is consumed";
        for (plat::WindowHandle window : made)
            plat::destroyWindow(window);
    }
}

TEST_F(WindowSequenceTest, SearchesPositionsAndTheirLimits)
{
    plat::WindowHandle a = window("a", {30, 10, 60, 50});
    plat::WindowHandle b = window("b", {10, 20, 40, 40});
    plat::WindowHandle c = window("c", {50, 5, 90, 40});
    Ref<WinSeq> sequence = WinSeq::build(screen, true, true);
    ASSERT_EQ(sequenceText(sequence), "a b c");
    EXPECT_EQ(nameOf(sequence->minLeft()->hwnd), "b");
    EXPECT_EQ(nameOf(sequence->minBottom()->hwnd), "b") << "on equal bottoms the earliest";
    plat::Point origin{0, 0};   // rectangles are on the screen
    plat::clientToScreen(screen, origin);
    EXPECT_EQ(nameOf(sequence->nearestLeft(origin.x + 42)->hwnd), "c") << "|42 - 50| beats |42 - 30|";
    EXPECT_EQ(nameOf(sequence->nearestLeft(origin.x + 20)->hwnd), "a") << "equal distances: the earliest";
    EXPECT_FALSE(sequence->nearestLeft(INT32_MIN)) << "every distance beyond the limit";
    EXPECT_FALSE(sequence->at(0));
    EXPECT_FALSE(sequence->at(4));
    EXPECT_EQ(nameOf(sequence->at(3)->hwnd), "c");
    EXPECT_EQ(sequence->indexOf(sequence->at(2)), 2);
    EXPECT_EQ(nameOf(sequence->findByHandle(c)->hwnd), "c");
    EXPECT_FALSE(sequence->findByHandle(screen));

    // Identity, not equal handles: a copy belongs to another sequence.
    Ref<WinSeq> other = makeObj<WinSeq>();
    other->appendCopy(sequence->first());
    EXPECT_EQ(other->first()->hwnd, a);
    EXPECT_EQ(sequence->indexOf(other->first()), -1);
    EXPECT_EQ(sequence->indexOf(Ref<WinElt>()), -1);

    // Edges at 0x7FFF0000 or beyond never count: such an element drops out of the rows.
    Ref<WinElt> far = sequence->findByHandle(b);
    far->rect.left = 2147418112;
    far->rect.bottom = 2147418112;
    EXPECT_EQ(nameOf(sequence->minLeft()->hwnd), "a");
    EXPECT_EQ(nameOf(sequence->minBottom()->hwnd), "c");
    EXPECT_EQ(rowsText(WinRowSeq::build(sequence)), "a c");
}

TEST_F(WindowSequenceTest, CursorPlacedOnTheRowHoldingTheWindow)
{
    plat::WindowHandle top = window("top", {10, 10, 50, 30});
    plat::WindowHandle bottom = window("bottom", {10, 50, 50, 70});
    plat::WindowHandle outside = window("outside", {10, 100, 50, 120});
    plat::enableWindow(outside, false);
    Ref<WinRowSeq> rows = WinRowSeq::build(WinSeq::build(screen, true, true));
    Ref<WinSeqCursor> cursor = makeObj<WinSeqCursor>();
    ASSERT_TRUE(rows->placeCursor(bottom, cursor));
    EXPECT_EQ(cursor->row.get(), rows->winRows.at(2).get());
    EXPECT_EQ(cursor->elt->hwnd, bottom);
    ASSERT_TRUE(rows->placeCursor(top, cursor));
    EXPECT_EQ(cursor->row.get(), rows->winRows.at(1).get());
    EXPECT_FALSE(rows->placeCursor(outside, cursor));
    EXPECT_FALSE(cursor->row);
    EXPECT_FALSE(cursor->elt);
    EXPECT_THROW(rows->placeCursor(top, Ref<WinSeqCursor>()), ConcreteUndefinedExcep);
    EXPECT_THROW(WinRowSeq::build(Ref<WinSeq>()), ConcreteUndefinedExcep);
}

TEST(WindowSequenceTypes, NotMadeByName)
{
    for (const char* name : {"WinElt", "WinSeq", "WinSeqCursor", "WinRowSeq"}) {
        EXPECT_NE(findType(name), nullptr) << name;
        EXPECT_FALSE(createObjOfType(name)) << name;
    }
}

} // namespace
