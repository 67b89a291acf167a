// Automatic magnification: a box too small for its labels grows while the cursor is over one of
// its label columns (sideways equally, upward only) and gets its place back when the cursor leaves.
#include "IdeTestSupport.h"
#include "ide/LabelView.h"

#include <algorithm>

namespace ide_test {
namespace {

class ProcessorViewMagnifyTest : public IdeFixture {
protected:
    void SetUp() override
    {
        IdeFixture::SetUp();
        installLabelViews();
        m_screen = page();
    }
    void TearDown() override
    {
        m_manager->setAutoMagnify(false);
        IdeFixture::TearDown();
    }
    // A view whose control is then placed at rect (a new view first takes its normal size).
    Ref<ProcessorView> made(const char* type, plat::Rect rect)
    {
        Ref<ProcessorView> view = newView(m_screen, type, rect);
        view->updateHover(plat::Point{0, 0}, nullptr, true);
        view->setPosDims(PosDims{int16_t(rect.left), int16_t(rect.top), int16_t(rect.width()), int16_t(rect.height())});
        view->onSize();
        return view;
    }
    static plat::Rect placeOf(const Ref<ProcessorView>& view)
    {
        plat::Rect rect;
        plat::windowPlacement(view->getControlWindow(), rect);
        return rect;
    }
    // A screen point inside the input column of the view, where the column lies within the
    // control (the columns are the control's children, aligned to its bottom edge).
    static plat::Point overInputs(const Ref<ProcessorView>& view)
    {
        auto* column = dynamic_cast<LabelsView*>(view->inputLabels.get());
        EXPECT_TRUE(column);
        plat::Rect rect;
        plat::windowRect(column->window(), rect);
        return plat::Point{rect.left + 1, rect.bottom - 2};
    }
    plat::WindowHandle m_screen;
};

TEST_F(ProcessorViewMagnifyTest, ASmallBoxGrowsOverItsLabelsAndShrinksBack)
{
    const plat::Rect small{300, 200, 310, 208};
    Ref<ProcessorView> view = made("IdeSink", small);
    m_manager->setAutoMagnify(true);
    const plat::Point over = overInputs(view);
    const Dims column = view->inputLabels->getSize();
    const Dims outputs = view->outputLabels ? view->outputLabels->getSize() : Dims{};
    const int needWidth = std::max<int>(column.width, column.width + outputs.width);
    const int needHeight = column.height;
    ASSERT_GT(needWidth, small.width());
    ASSERT_GT(needHeight, small.height());

    view->updateHover(over, view.get(), false);
    EXPECT_TRUE(view->isMagnified());
    const int dx = needWidth - small.width();
    const int dy = needHeight - small.height();
    EXPECT_EQ(placeOf(view), (plat::Rect{small.left - dx / 2, small.top - dy, small.left - dx / 2 + needWidth, small.top - dy + needHeight}));
    EXPECT_EQ(view->normalPlace(), (PosDims{300, 200, 10, 8}));

    // The control's columns follow its new size; with the cursor still over one of them, a
    // second pass changes nothing.
    view->onSize();
    const plat::Rect grown = placeOf(view);
    view->updateHover(overInputs(view), view.get(), false);
    EXPECT_TRUE(view->isMagnified());
    EXPECT_EQ(placeOf(view), grown);

    // Another view hovered, or the cursor elsewhere: the place before comes back.
    view->updateHover(plat::Point{590, 390}, nullptr, false);
    EXPECT_FALSE(view->isMagnified());
    EXPECT_EQ(placeOf(view), small);
}

TEST_F(ProcessorViewMagnifyTest, NoGrowthWhenOffLargeEnoughOrNotHovered)
{
    struct Case {
        const char* name;
        plat::Rect rect;
        bool autoMagnify;
        bool hovered;
    };
    const Case cases[] = {
        {"automatic magnification off", {300, 200, 310, 208}, false, true},
        {"another view hovered", {300, 200, 310, 208}, true, false},
        {"box larger than its labels", {100, 100, 400, 300}, true, true},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Ref<ProcessorView> view = made("IdeSink", item.rect);
        m_manager->setAutoMagnify(item.autoMagnify);
        view->updateHover(overInputs(view), item.hovered ? view.get() : nullptr, false);
        EXPECT_FALSE(view->isMagnified());
        EXPECT_EQ(placeOf(view), item.rect);
        closeAll();
    }
}

} // namespace
} // namespace ide_test
