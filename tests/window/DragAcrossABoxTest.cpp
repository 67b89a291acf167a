// Drags that a box interrupts, played by kestrun under a window manager as a person plays them:
// a box that opens while the knob of a slider or the thumb of a list's scroll bar is held takes
// the mouse, so the drag ends there. Once the box is answered, moving the pointer with no button
// held moves nothing: no value, no box, and the knob stays drawn where the drag left it. A box
// of the "Mark" button, clicked after the moves, tells that they were all handled.
#include "KestrunOnAProject.h"

#include "platform/draw/PngWriter.h"

namespace window_test {
namespace {

// Places in the page of the tests' project "dragbox".
constexpr plat::Rect kSlider{10, 10, 210, 40};
constexpr plat::Rect kList{10, 60, 160, 160};
constexpr plat::Rect kArm{230, 10, 330, 40};
constexpr plat::Rect kArmed{340, 10, 390, 40};   // the count of the clicks on Arm
constexpr plat::Rect kMark{230, 60, 330, 90};
constexpr int32_t kKnobWidth = 20;   // of the default slider style

class DragAcrossABox : public KestrunOnAProject {
protected:
    void SetUp() override
    {
        KestrunOnAProject::SetUp();
        if (IsSkipped())
            return;
        ASSERT_NO_FATAL_FAILURE(startAWindowManager());
        ASSERT_NO_FATAL_FAILURE(start("dragbox"));
        // Drawn: the slider's bar and knob, and the list's words.
        ASSERT_TRUE(waitFor([&] { return !isPlain(m_x->picture(onScreen(kSlider))) && !isPlain(m_x->picture(onScreen(kList))); }))
            << "the page was never drawn";
    }
    static bool isPlain(const plat::Surface& picture)
    {
        for (int32_t y = 0; y < picture.height(); ++y)
            for (int32_t x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != picture.pixel(0, 0))
                    return false;
        return true;
    }

    // Waits for a box of that title to be shown with the keyboard, and answers it with Return.
    void answerWithReturn(const std::string& title)
    {
        std::optional<ShownWindow> box = m_x->waitForWindow([&](const ShownWindow& w) { return w.name == title; });
        ASSERT_TRUE(box) << "no box \"" << title << "\": " << stackingText(*m_x);
        ASSERT_TRUE(waitFor([&] { return m_x->focusWindow() == box->id; })) << "the box has not the keyboard: " << stackingText(*m_x);
        m_x->pressKey("Return");
        ASSERT_TRUE(m_x->waitUntilGone(box->id)) << "Return did not answer the box";
        // Its frame too, which would take the next click where it stood.
        const plat::Point centre{(box->rect.left + box->rect.right) / 2, (box->rect.top + box->rect.bottom) / 2};
        ASSERT_TRUE(waitFor([&] { return m_x->windowAt(centre) == m_page->id; })) << "the box's place never showed the page again";
    }

    // Clicks "Arm", whose timer's box comes 1 s later, and waits until the click was handled
    // (the count beside the button shows it), so that the next press is a press of its own.
    void arm()
    {
        const plat::Surface before = m_x->picture(onScreen(kArmed));
        m_x->click(middleOf(kArm));
        ASSERT_TRUE(waitFor([&] { return !pictureDifferences(before, m_x->picture(onScreen(kArmed))).empty(); }))
            << "the click on Arm was never counted";
    }

    // Whether a window of that name is shown.
    bool shows(const std::string& name) const
    {
        for (const ShownWindow& window : m_x->shownWindows())
            if (window.name == name)
                return true;
        return false;
    }

    // The pointer moved to and fro over a place of the page with no button held, then "Mark"
    // clicked: its box comes once every move before the click was handled, unless a box of
    // `title` comes meanwhile (every one before was answered), which fails the test.
    void moveOverThenMark(const plat::Rect& place, const std::string& title)
    {
        ASSERT_FALSE(shows(title));
        for (int32_t x = place.left + 2; x < place.right; x += 15)
            m_x->movePointer(onPage({x, (place.top + place.bottom) / 2 + (x % 2 ? 3 : -3)}));
        m_x->movePointer(middleOf(place));
        m_x->click(middleOf(kMark));
        ASSERT_TRUE(waitFor([&] { return shows("Mark") || shows(title); })) << "neither box came: " << stackingText(*m_x);
        ASSERT_FALSE(shows(title)) << "a move with no button held still dragged: " << stackingText(*m_x);
        ASSERT_NO_FATAL_FAILURE(answerWithReturn("Mark"));
        EXPECT_FALSE(shows(title)) << stackingText(*m_x);
    }

    // The horizontal offset by which the knob's columns of `later` stand from those of `first`
    // (the knob at the left end in `first`); -1 when they stand nowhere within the bar.
    static int32_t knobShift(const plat::Surface& first, const plat::Surface& later)
    {
        for (int32_t shift = 0; shift + kKnobWidth <= later.width(); ++shift) {
            bool same = true;
            for (int32_t x = 0; x < kKnobWidth && same; ++x)
                for (int32_t y = 0; y < first.height() && same; ++y)
                    same = first.pixel(x, y) == later.pixel(x + shift, y);
            if (same)
                return shift;
        }
        return -1;
    }
};

// The knob pressed and moved 10 pixels: its value reaches the script, whose box takes the mouse;
// the release goes to the box, which is answered with Return. The moves afterwards give no value
// and no box, and the knob stays drawn 10 pixels on.
TEST_F(DragAcrossABox, ASliderWhoseValueOpensABoxDragsNoMoreOnceItIsAnswered)
{
    const plat::Surface first = m_x->picture(onScreen(kSlider));
    const plat::Point knob = onPage({kSlider.left + kKnobWidth / 2, (kSlider.top + kSlider.bottom) / 2});
    m_x->buttonDown(knob);
    m_x->movePointer({knob.x + 10, knob.y});
    ASSERT_TRUE(m_x->waitForWindow([](const ShownWindow& w) { return w.name == "Moved"; }))
        << "the value's box never came: " << stackingText(*m_x);
    m_x->buttonUp();
    ASSERT_NO_FATAL_FAILURE(answerWithReturn("Moved"));
    ASSERT_NO_FATAL_FAILURE(moveOverThenMark(kSlider, "Moved"));

    // Drawn where the drag left it: the knob's columns 10 pixels on (one either way for the
    // rounding of the position).
    plat::Surface shown;
    int32_t shift = -1;
    EXPECT_TRUE(waitFor([&] {
        shown = m_x->picture(onScreen(kSlider));
        shift = knobShift(first, shown);
        return shift >= 9 && shift <= 11;
    })) << "the knob is drawn " << shift << " pixels from the left end";
    if (HasFailure()) {
        plat::writePng(first, std::string(::testing::TempDir()) + "slider-first.png");
        plat::writePng(shown, std::string(::testing::TempDir()) + "slider-shown.png");
    }
}

// A timer's box that opens while the knob is held, unmoved: once it is answered, moves give no
// value at all.
TEST_F(DragAcrossABox, ASliderHeldWhenATimersBoxOpensDragsNoMoreOnceItIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(arm());
    const plat::Point knob = onPage({kSlider.left + kKnobWidth / 2, (kSlider.top + kSlider.bottom) / 2});
    m_x->buttonDown(knob);
    ASSERT_TRUE(m_x->waitForWindow([](const ShownWindow& w) { return w.name == "Timer"; }))
        << "the timer's box never came: " << stackingText(*m_x);
    m_x->movePointer({knob.x + 10, knob.y});
    m_x->buttonUp();
    ASSERT_NO_FATAL_FAILURE(answerWithReturn("Timer"));
    ASSERT_NO_FATAL_FAILURE(moveOverThenMark(kSlider, "Moved"));
}

// The list's thumb held when the timer's box opens: once the box is answered, moves over the
// list scroll nothing.
TEST_F(DragAcrossABox, AListsThumbHeldWhenATimersBoxOpensDragsNoMoreOnceItIsAnswered)
{
    const plat::Rect list = onScreen(kList);
    const plat::Surface first = m_x->picture(list);
    ASSERT_NO_FATAL_FAILURE(arm());
    // The thumb at the top of the bar, below its up arrow (16 pixels) at the list's right edge.
    const plat::Point thumb{list.right - 8, list.top + 16 + 6};
    m_x->buttonDown(thumb);
    ASSERT_TRUE(m_x->waitForWindow([](const ShownWindow& w) { return w.name == "Timer"; }))
        << "the timer's box never came: " << stackingText(*m_x);
    m_x->buttonUp();
    ASSERT_NO_FATAL_FAILURE(answerWithReturn("Timer"));
    // Down the bar and over the list, no button held: nothing scrolls.
    for (int32_t y = thumb.y; y < list.bottom + 40; y += 10)
        m_x->movePointer({thumb.x, y});
    ASSERT_NO_FATAL_FAILURE(moveOverThenMark(kList, "Timer"));
    // As it was, once the page is drawn again where the boxes lay.
    plat::Surface shown;
    EXPECT_TRUE(waitFor([&] {
        shown = m_x->picture(list);
        return pictureDifferences(first, shown).empty();
    })) << "the list scrolled: " << pictureDifferences(first, shown);
    if (HasFailure()) {
        plat::writePng(first, std::string(::testing::TempDir()) + "list-first.png");
        plat::writePng(shown, std::string(::testing::TempDir()) + "list-shown.png");
    }
}

} // namespace
} // namespace window_test
