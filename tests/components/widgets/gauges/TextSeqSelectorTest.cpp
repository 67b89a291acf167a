// The text sequence selectors: item order, the selection kept by text across new sequences
// without a report, selection by text, and the user's clicks and double clicks on the list.
#include "GaugesTestSupport.h"

#include "components/widgets/gauges/TextSeqSelector.h"
#include "core/Exceptions.h"
#include "core/StdProcessor.h"
#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/MessageQueue.h"

#include <string>
#include <vector>

using namespace gauges_test;

namespace {

// Records the texts reaching it, each prefixed with the input's name.
class SelectionWatcher : public StdProcessor {
    VN_OBJ(SelectionWatcher)
    VN_EV_INPUT(changed);
    VN_EV_INPUT(doubled);

public:
    SelectionWatcher()
    {
        declareInput<&SelectionWatcher::onChanged>(changed, "TextToken");
        declareInput<&SelectionWatcher::onDoubled>(doubled, "TextToken");
    }
    void onChanged(Ref<TextToken> token) { seen.push_back(std::string("chg ") + token->value().c_str()); }
    void onDoubled(Ref<TextToken> token) { seen.push_back(std::string("dbl ") + token->value().c_str()); }
    std::vector<std::string> seen;
};

Ref<Token> sequence(std::initializer_list<const char*> items)
{
    Ref<TextSequence> made = makeObj<TextSequence>();
    for (const char* item : items)
        made->append(Str(item));
    return Ref<Token>(makeObj<TextSeqTk>(made).get());
}

Ref<Token> text(const char* value) { return Ref<Token>(makeObj<TextTk>(Str(value)).get()); }

class TextSeqSelectorTest : public WidgetTest {
protected:
    Ref<TextSeqSelector> selector(const char* type)
    {
        Ref<TextSeqSelector> made = make<TextSeqSelector>(type, 150, 120);
        watcher = keep(makeObj<SelectionWatcher>());
        connect(made, "selChg", watcher, "changed");
        connect(made, "selDoubleClik", watcher, "doubled");
        return made;
    }
    static plat::WindowHandle list(const Ref<TextSeqSelector>& made) { return made->listWindow()->list().handle(); }
    static std::vector<std::string> items(const Ref<TextSeqSelector>& made)
    {
        std::vector<std::string> all;
        const int32_t count = int32_t(plat::sendMessage(list(made), plat::lb::getCount, 0, 0));
        for (int32_t index = 0; index < count; ++index) {
            std::string item(size_t(plat::sendMessage(list(made), plat::lb::getTextLength, index, 0)), '\0');
            plat::sendMessage(list(made), plat::lb::getText, index, plat::LParam(item.data()));
            all.push_back(item);
        }
        return all;
    }
    static int32_t selected(const Ref<TextSeqSelector>& made)
    {
        return int32_t(plat::sendMessage(list(made), plat::lb::getCurrentSelection, 0, 0));
    }
    // Clicks the middle of the item at that index.
    void clickItem(const Ref<TextSeqSelector>& made, int32_t index)
    {
        const int32_t height = int32_t(plat::sendMessage(list(made), plat::lb::getItemHeight, 0, 0));
        plat::clickAt(list(made), {10, index * height + height / 2});
        pump();
    }

    Ref<SelectionWatcher> watcher;
};

TEST_F(TextSeqSelectorTest, PortsInOrder)
{
    Ref<TextSeqSelector> made = selector("TextSeqSelect");
    std::vector<std::string> inputs;
    for (InputPort* port : made->inputs)
        inputs.push_back(port->getName().c_str());
    EXPECT_EQ(inputs, (std::vector<std::string>{"hintId", "look", "style", "seq", "setSel"}));
    std::vector<std::string> outputs;
    for (OutputPort* port : made->outputs)
        outputs.push_back(port->getName().c_str());
    EXPECT_EQ(outputs, (std::vector<std::string>{"selChg", "selDoubleClik"}));
    EXPECT_TRUE(made->findInput(Str("look"))->isAutoConnecting());
    EXPECT_TRUE(made->findInput(Str("style"))->isAutoConnecting());
    EXPECT_FALSE(made->findInput(Str("seq"))->isAutoConnecting());
}

TEST_F(TextSeqSelectorTest, ItemOrderAndLinkedDefaults)
{
    struct Case {
        const char* type;
        bool sorted;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case{"TextSeqSelect", false, {"b", "a", "c"}}, Case{"TextSeqSelectSorted", true, {"a", "b", "c"}}}) {
        SCOPED_TRACE(c.type);
        Ref<TextSeqSelector> made = selector(c.type);
        EXPECT_EQ(made->isSorted(), c.sorted);
        inject(made, "seq", sequence({"b", "a", "c"}));
        EXPECT_EQ(items(made), c.shown);
        link();   // an unconnected selector is emptied by the default sequence
        EXPECT_TRUE(items(made).empty());
        EXPECT_TRUE(watcher->seen.empty());
    }
}

// Alphabetical order: base letters first (accented ones with theirs, ligatures as their
// letters), then accents, then lower case before upper case; characters other than letters
// before all letters.
TEST_F(TextSeqSelectorTest, SortedItemsTakeAccentedLettersWithTheirBaseLetters)
{
    struct Case {
        std::vector<const char*> given;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"zebra", "\xc9mile", "apple", "Banana", "\xe9" "clair", "b", "Zoo", "10", "9"},
         {"10", "9", "apple", "b", "Banana", "\xe9" "clair", "\xc9mile", "zebra", "Zoo"}},
        {{"Z\xfcrich", "Zurich", "zurich", "\xc5ngstr\xf6m", "Angstrom", "\xd6l", "Ol", "oz"},
         {"Angstrom", "\xc5ngstr\xf6m", "Ol", "\xd6l", "oz", "zurich", "Zurich", "Z\xfcrich"}},
        {{"\x8c" "uvre", "Stroh", "Ode", "Stra\xdf" "e", "Oeuf", "Strasse"},
         {"Ode", "Oeuf", "\x8c" "uvre", "Strasse", "Stra\xdf" "e", "Stroh"}},
    };
    Ref<TextSeqSelector> made = selector("TextSeqSelectSorted");
    for (const Case& c : cases) {
        Ref<TextSequence> given = makeObj<TextSequence>();
        for (const char* item : c.given)
            given->append(Str(item));
        inject(made, "seq", Ref<Token>(makeObj<TextSeqTk>(given).get()));
        EXPECT_EQ(items(made), c.shown);
    }
    // The search by text ignores the case of accented letters and ligatures too.
    inject(made, "setSel", text("\x9c" "UVRE"));
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"chg \x8c" "uvre"}));
}

TEST_F(TextSeqSelectorTest, SelectionSurvivesNewSequencesByTextAlone)
{
    Ref<TextSeqSelector> made = selector("TextSeqSelect");
    inject(made, "seq", sequence({"b", "a", "c"}));
    nextClick();
    clickItem(made, 1);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"chg a"}));
    struct Step {
        std::initializer_list<const char*> items;
        int32_t selection;
    };
    for (const Step& step : {Step{{"x", "a"}, 1}, Step{{"x"}, -1}, Step{{"x", "a"}, -1}}) {
        inject(made, "seq", sequence(step.items));
        EXPECT_EQ(selected(made), step.selection);
    }
    inject(made, "setSel", text("a"));
    inject(made, "seq", sequence({"A", "b"}));   // the search ignores case
    EXPECT_EQ(selected(made), 0);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"chg a", "chg a"}));
    // A token without a sequence: the error travels back to the sender.
    EXPECT_THROW(inject(made, "seq", Ref<Token>(makeObj<TextSeqTk>().get())), ConcreteUndefinedExcep);
}

TEST_F(TextSeqSelectorTest, SelectionByText)
{
    Ref<TextSeqSelector> made = selector("TextSeqSelect");
    inject(made, "seq", sequence({"a", "b", "b", "c"}));
    struct Step {
        const char* text;
        int32_t selection;
        std::vector<std::string> seen;
    };
    const Step steps[] = {
        {"B", 1, {"chg b"}},         // the item's own text goes out
        {"b", 1, {"chg b"}},         // already selected: nothing
        {"zz", 1, {"chg b"}},        // no such item: nothing
        {"c", 3, {"chg b", "chg c"}},
        {"b", 1, {"chg b", "chg c", "chg b"}},   // the first of two equal items
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        inject(made, "setSel", text(step.text));
        EXPECT_EQ(selected(made), step.selection);
        EXPECT_EQ(watcher->seen, step.seen);
    }
}

TEST_F(TextSeqSelectorTest, DoubleClickOnAnUnselectedItem)
{
    Ref<TextSeqSelector> made = selector("TextSeqSelectSorted");
    inject(made, "seq", sequence({"b", "a"}));
    nextClick();
    clickItem(made, 1);
    clickItem(made, 1);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"chg b", "dbl b"}));
    // A double click below the items with nothing selected emits nothing.
    inject(made, "seq", sequence({}));
    watcher->seen.clear();
    nextClick();
    clickItem(made, 3);
    clickItem(made, 3);
    EXPECT_TRUE(watcher->seen.empty());
}

} // namespace
