// The tour walked page by page as kestrun plays it, the message boxes answered and recorded, and
// the first page left by a synthetic click on its "Next page" button. The scripts then move on by
// themselves (NextPage to the dictionary, GotoPage past the skipped page to the threshold), and
// each page shows its own message boxes and results.
#include "PlayedProject.h"

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "components/widgets/displays/BasicDisplays.h"

#include <fstream>

namespace examples_test {
namespace {

using TourWalk = PlayedProject;

std::vector<std::string> expectedBoxes()
{
    std::vector<std::string> lines;
    std::ifstream file(std::string(VN_EXAMPLES_SOURCE_DIR) + "/tour/tour.expected");
    std::string line;
    while (std::getline(file, line))
        lines.push_back(line);
    return lines;
}

TEST_F(TourWalk, NextPageIsClickedAndTheScriptsWalkEveryPage)
{
    ASSERT_TRUE(play(documentPath("tour")));

    // Words: what a headless play of the tour shows, and the page waits for the click.
    EXPECT_EQ(pageName(), "Words");
    EXPECT_EQ(takeBoxes(), expectedBoxes());
    auto* count = processorOf<vn::IntegerDisplay>(u"Count");
    auto* picked = processorOf<vn::TextDisplay>(u"Picked");
    ASSERT_TRUE(count && picked);
    EXPECT_EQ(count->value.get(), 3);
    EXPECT_EQ(std::string(picked->curStr.get().c_str()), "two");
    settle();
    EXPECT_EQ(pageName(), "Words") << "the first page stays until Onward is clicked";

    click(u"Onward", {60, 15});

    // Dictionary, then straight on to Threshold: the skipped page is never entered.
    EXPECT_EQ(pageName(), "Threshold");
    EXPECT_EQ(takeBoxes(), (std::vector<std::string>{"[message box] VBScript | two in French: deux",
                                                     "[message box] VBScript | The count of sevens passed 40"}));
    auto* shown = processorOf<vn::IntegerDisplay>(u"Shown");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value.get(), 70) << "ten steps of 7";
    settle();
    EXPECT_TRUE(takeBoxes().empty());
}

// Each box stays open while what its modal loop runs goes on: the boxes of the first page come
// one after the other, in the order the README and tour.expected give, none over another.
TEST_F(TourWalk, TheFirstPagesBoxesOpenOneAfterTheOtherInReadingOrder)
{
    holdBoxes = true;
    ASSERT_TRUE(play(documentPath("tour")));
    EXPECT_EQ(pageName(), "Words");
    const std::vector<ShownBox> boxes = takeShownBoxes();
    std::vector<std::string> lines;
    for (const ShownBox& box : boxes) {
        lines.push_back(box.line);
        EXPECT_EQ(box.openBelow, 0) << box.line << " opened over another box";
    }
    EXPECT_EQ(lines, expectedBoxes());
}

} // namespace
} // namespace examples_test

#endif
