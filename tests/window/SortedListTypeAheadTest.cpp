// Type-ahead in a sorted list, played by vnnet under a window manager as a person types: a letter
// goes to the next item in the list's own order that begins with it, accented letters with their
// base letter and capitals with small ones, so "e" finds "éclair" above "Eve" and "a" finds "ärger".
#include "VnnetUnderAWindowManager.h"

#include <algorithm>
#include <thread>

namespace window_test {
namespace {

const plat::Rect kList{10, 10, 160, 110};

class SortedListTypeAhead : public VnnetUnderAWindowManager {
protected:
    std::string page() const override
    {
        return "new S TextSeqSelectSorted at 10 10 150 100\n"
               "default S.seq [Eve | zoo | \xc3\xa9" "clair | \xc3\xa9mile | \xc3\x89mile | apple | "
               "\xc3\xa4rger | bob]\n"
               "watch S.selChg\n"
               "link\n";
    }
};

TEST_F(SortedListTypeAhead, LettersFindTheirItemsWhateverTheirAccents)
{
    // The first line ("apple") clicked: the list has the keyboard.
    m_x->click({m_page->rect.left + kList.left + 20, m_page->rect.top + kList.top + 5});
    ASSERT_TRUE(waitForLineAfterTheLast("S.selChg apple")) << ::testing::PrintToString(m_lines);
    struct Step {
        const char* key;
        const char* selected;
    };
    const Step steps[] = {{"e", "S.selChg \xc3\xa9" "clair"}, {"e", "S.selChg \xc3\xa9mile"}, {"e", "S.selChg \xc3\x89mile"},
                          {"e", "S.selChg Eve"}, {"a", "S.selChg apple"}, {"a", "S.selChg \xc3\xa4rger"}, {"z", "S.selChg zoo"}};
    for (const Step& step : steps) {
        m_x->pressKey(step.key);
        EXPECT_TRUE(waitForLineAfterTheLast(step.selected)) << "after " << step.key << ": " << ::testing::PrintToString(m_lines);
    }
}

// Letters typed quickly one after the other make a prefix: "or" finds "orange", not the "Œuvre"
// that "o" found nor the "rose" that "r" alone would; a letter typed after a pause starts anew.
class TypedPrefix : public VnnetUnderAWindowManager {
protected:
    std::string page() const override
    {
        return "new S TextSeqSelectSorted at 10 10 150 100\n"
               "default S.seq [rose | orange | \xc5\x92uvre | apple | olive]\n"
               "watch S.selChg\n"
               "link\n";
    }
};

TEST_F(TypedPrefix, LettersTypedQuicklyFindTheItemThatBeginsWithThemAll)
{
    m_x->click({m_page->rect.left + kList.left + 20, m_page->rect.top + kList.top + 5});
    ASSERT_TRUE(waitForLineAfterTheLast("S.selChg apple")) << ::testing::PrintToString(m_lines);
    m_x->pressKey("o");
    m_x->pressKey("r");
    EXPECT_TRUE(waitForLineAfterTheLast("S.selChg orange")) << ::testing::PrintToString(m_lines);
    readSome(300);
    EXPECT_EQ(m_lines.back(), "S.selChg orange") << ::testing::PrintToString(m_lines);
    EXPECT_EQ(std::count(m_lines.begin(), m_lines.end(), "S.selChg rose"), 0) << ::testing::PrintToString(m_lines);
    // After a pause, a letter alone.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    m_x->pressKey("r");
    EXPECT_TRUE(waitForLineAfterTheLast("S.selChg rose")) << ::testing::PrintToString(m_lines);
}

} // namespace
} // namespace window_test
