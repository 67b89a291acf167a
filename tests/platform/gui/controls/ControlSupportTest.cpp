#include "tests/platform/gui/controls/ControlTestSupport.h"

#include "platform/gui/controls/ControlSupport.h"

#include <climits>

namespace plat::testing {
namespace {

using ControlSupportTest = ControlTest;

TEST(ControlTextTest, CaseIsIgnoredForTheLettersOfTheCodePage)
{
    struct Case {
        const char* a;
        const char* b;
        int32_t order;
    };
    const Case cases[] = {
        {"abc", "ABC", 0}, {"abc", "abd", -1}, {"b", "A", 1}, {"ab", "abc", -1}, {"", "", 0},
        {"\xE9t\xE9", "\xC9T\xC9", 0}, {"\x9A", "\x8A", 0}, {"a[", "A{", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compareIgnoringCase(c.a, c.b), c.order) << c.a << " " << c.b;
}

TEST(ScrollBarModelTest, ExtremeRangesStayInsideTheBar)
{
    const Rect bar{0, 0, 16, 200};
    for (ScrollInfo info : {ScrollInfo{INT_MIN, INT_MAX, 0, 0, 0}, ScrollInfo{INT_MIN, INT_MAX, UINT32_MAX, INT_MAX, 0},
                            ScrollInfo{10, 5, 3, 100, 0}, ScrollInfo{0, 0, 0, 0, 0}}) {
        ScrollBarModel model;
        model.info = info;
        model.normalise();
        EXPECT_GE(model.info.position, model.info.minimum);
        EXPECT_LE(model.info.position, model.info.maximum);
        Rect thumb = model.thumbRect(bar, true);
        if (!thumb.isEmpty()) {
            EXPECT_GE(thumb.top, 16);
            EXPECT_LE(thumb.bottom, 184);
        }
        int32_t dragged = model.positionForDrag(bar, true, model.info.position, 100000);
        EXPECT_EQ(dragged, model.largestPosition());
    }
}

TEST_F(ControlSupportTest, BadParametersAnswerErrorsAndNeverCrash)
{
    WindowHandle edit = makeControl("EDIT", ws::verticalScroll | es::multiLine, {0, 0, 100, 100}, "a\r\nb");
    WindowHandle rich = makeControl("RICHEDIT", 0, {0, 0, 100, 20}, "rich");
    WindowHandle list = makeControl("LISTBOX", ws::verticalScroll, {0, 0, 100, 100});
    WindowHandle combo = makeControl("COMBOBOX", cbs::dropDownList, {0, 0, 100, 20});
    WindowHandle bar = makeControl("SCROLLBAR", 0, {0, 0, 100, 16});
    struct Case {
        WindowHandle window;
        MessageId message;
        WParam wParam;
        LParam lParam;
        LResult answer;
    };
    const WParam none = WParam(-1);
    const Case cases[] = {
        {edit, wm::setText, 0, 0, 1},
        {edit, wm::getText, 10, 0, 0},
        {edit, em::replaceSelection, 0, 0, 0},
        {edit, em::setSelection, WParam(INT_MAX), LParam(INT_MIN), 1},
        {edit, em::lineIndex, 99, 0, -1},
        {edit, em::lineScroll, WParam(INT_MAX), LParam(INT_MAX), 1},
        {edit, em::lineScroll, WParam(INT_MIN), LParam(INT_MIN), 1},
        {edit, em::getSelection, 0, 0, 0},
        {rich, em::setCharacterFormat, 0, 0, 0},
        {rich, em::setParagraphFormat, 0, 0, 0},
        {rich, em::getCharacterFormat, 0, 0, LResult(cfm::color)},
        {rich, em::exSetSelection, 0, 0, 0}, // answers the selection end, unchanged
        {list, lb::addString, 0, 0, 0},
        {list, lb::getText, 0, 0, 0},
        {list, lb::getText, 5, 0, lb::error},
        {list, lb::deleteString, none, 0, lb::error},
        {list, lb::setCurrentSelection, 7, 0, lb::error},
        {list, lb::setTopIndex, none, 0, lb::error},
        {list, lb::findStringExact, none, 0, 0},
        {list, lb::setItemHeight, 0, 100000, lb::error},
        {list, lb::setSelection, 1, 0, lb::error},
        {combo, cb::getListText, 3, 0, cb::error},
        {combo, cb::setCurrentSelection, 3, 0, cb::error},
        {combo, cb::selectString, none, 0, cb::error},
        {bar, sbm::setScrollInfo, 1, 0, 0},
        {bar, sbm::setRange, WParam(INT_MAX), LParam(INT_MIN), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sendMessage(c.window, c.message, c.wParam, c.lParam), c.answer)
            << windowClassName(c.window) << " message " << std::hex << c.message;
    pump();
    EXPECT_EQ(textOf(edit), "");
}

} // namespace
} // namespace plat::testing
