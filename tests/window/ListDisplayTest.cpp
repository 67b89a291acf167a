// The tour's list of three words in a real window: a selection dragged across its last line,
// through the X server, scrolls nothing, so the first word stays in sight.
#include "WindowTestSupport.h"

#include "platform/draw/Color.h"
#include "platform/draw/PngWriter.h"
#include "platform/gui/SystemColors.h"

#include <csignal>
#include <thread>
#include <utility>
#include <vector>

namespace window_test {
namespace {

class ListDisplay : public OnXServer {};

// Where the list lies in the player's client area (the tour's "Shown" control).
constexpr plat::Rect kListInPage{10, 106, 190, 186};

// The bands of rows that hold something other than the list's background: its lines of text.
std::vector<std::pair<int32_t, int32_t>> textBands(const plat::Surface& list)
{
    const plat::Pixel background = list.pixel(list.width() / 2, list.height() / 2 + 1);
    std::vector<std::pair<int32_t, int32_t>> bands;
    // The border's rows and columns are left out.
    for (int32_t y = 3; y < list.height() - 3; ++y) {
        bool ink = false;
        for (int32_t x = 4; x < list.width() - 4 && !ink; ++x)
            ink = list.pixel(x, y) != background && list.pixel(x, y) != list.pixel(1, y);
        if (ink && (bands.empty() || bands.back().second != y))
            bands.push_back({y, y + 1});
        else if (ink)
            bands.back().second = y + 1;
    }
    return bands;
}

bool sameRows(const plat::Surface& a, const plat::Surface& b, int32_t top, int32_t bottom)
{
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

int countPixels(const plat::Surface& picture, plat::Pixel colour)
{
    int count = 0;
    for (int32_t y = 0; y < picture.height(); ++y)
        for (int32_t x = 0; x < picture.width(); ++x)
            count += picture.pixel(x, y) == colour;
    return count;
}

TEST_F(ListDisplay, ASelectionOnTheLastWordOfTheTourListScrollsNothing)
{
    ProgramSetting setting;
    ASSERT_TRUE(setting.isReady());
    WindowedProgram kestrun(*m_x, setting, VN_KESTRUN, {examplePath("tour")});
    ASSERT_TRUE(kestrun.isStarted());
    auto player = tourFirstPage(*m_x);
    ASSERT_TRUE(player) << stackingText(*m_x);
    const plat::Rect list = kListInPage.offset(player->rect.left, player->rect.top);

    // The three words on screen, one band of text each.
    plat::Surface before;
    ASSERT_TRUE(waitFor([&] {
        before = m_x->picture(list);
        return textBands(before).size() == 3;
    })) << textBands(before).size() << " lines of text in the list";
    const auto bands = textBands(before);

    // A selection across the last word, through the server.
    const int32_t lastLine = list.top + (bands[2].first + bands[2].second) / 2;
    m_x->drag({list.left + 4, lastLine}, {list.left + 60, lastLine});

    // Once the selection shows, the click has been taken: the first word is where it was.
    const plat::Pixel highlight = plat::colorToPixel(plat::systemColor(plat::SystemColor::Highlight));
    plat::Surface after;
    ASSERT_TRUE(waitFor([&] {
        after = m_x->picture(list);
        return countPixels(after, highlight) > 0;
    })) << "the selection never showed";
    EXPECT_TRUE(sameRows(before, after, bands[0].first, bands[0].second)) << "the list scrolled";
    EXPECT_EQ(textBands(after).front(), bands[0]);
    if (HasFailure()) {
        plat::writePng(before, std::string(::testing::TempDir()) + "list-before.png");
        plat::writePng(after, std::string(::testing::TempDir()) + "list-after.png");
    }
    kestrun.signal(SIGTERM);
    EXPECT_TRUE(kestrun.waitForEnd(patience));
}

} // namespace
} // namespace window_test
