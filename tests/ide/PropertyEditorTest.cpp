// The in-place property editors on a headless host, driven by synthetic keys: placement beside
// the label, Return applying and ending the edit, Escape discarding, Up and Down moving between
// inputs only with navigation, enumerated values through the drop-down list, and an editor
// dropped by its browser while its own window is still handling the key.
#include "ide/PropertyEditor.h"

#include "core/Exceptions.h"
#include "platform/gui/controls/ControlMessages.h"
#include "tests/ui/TextWidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vn::testing {
namespace {

class TextProp : public IReadableProperty, public IWritableProperty {
    VN_OBJ(TextProp)
    TextProp() = default;
    explicit TextProp(const char* text) : value(text) {}
    Str getText() const override { return value; }
    bool setText(const Str& text) override
    {
        ++writes;
        if (refuse)
            return false;
        value = text;
        return true;
    }
    Str value;
    int writes = 0;
    bool refuse = false;
};

class ReadOnlyProp : public IReadableProperty {
    VN_OBJ(ReadOnlyProp)
    Str getText() const override { return Str("fixed"); }
};

class OpaqueProp : public IProperty {
    VN_OBJ(OpaqueProp)
};

class Choice : public INamed {
    VN_OBJ(Choice)
    Choice() = default;
    explicit Choice(const char* name) : m_name(name) {}
    Str getName() const override { return m_name; }

private:
    Str m_name;
};

class ChoiceProp : public IEnumProperty {
    VN_OBJ(ChoiceProp)
    ChoiceProp() = default;
    ChoiceProp(std::initializer_list<const char*> names, const char* current, bool sorted) : sorted(sorted)
    {
        choices = makeObj<NamedSeq>();
        for (const char* name : names) {
            Ref<Choice> choice = makeObj<Choice>(name);
            choices->elts.append(Ref<INamed>(choice.get()));
            if (std::string(name) == current)
                this->current = Ref<INamed>(choice.get());
        }
        if (!this->current && *current)
            this->current = Ref<INamed>(makeObj<Choice>(current).get());
    }
    Ref<NamedSeq> getChoices() override { return choices; }
    Ref<INamed> getCurrent() override { return current; }
    void setCurrent(Ref<INamed> choice) override { current = choice; }
    bool isSorted() const override { return sorted; }
    std::string currentName() { return current ? current->getName().c_str() : ""; }
    Ref<NamedSeq> choices;
    Ref<INamed> current;
    bool sorted = false;
};

// Stands for the input column: holds the editor (its only strong reference), drops it at the
// end of an edit, records what the editor tells it.
class Browser : public IPropertiesBrowser {
    VN_OBJ(Browser)
    void propertyChanged() override { events.push_back("changed"); }
    void endEdit() override
    {
        events.push_back("end");
        editor = Ref<PropertyEditor>();
    }
    void editPrevious() override
    {
        events.push_back("previous");
        if (neighbour)
            editor = Ref<PropertyEditor>(makeObj<StrPropertyEditor>(parent, Ref<IPropertiesBrowser>(this), neighbour,
                                                                    plat::Rect{300, 300, 460, 320}, true).get());
    }
    void editNext() override { events.push_back("next"); }
    std::vector<std::string> events;
    Ref<PropertyEditor> editor;
    Ref<IProperty> neighbour;
    plat::WindowHandle parent;
};

class PropertyEditorTest : public UiWindowTest {
protected:
    void SetUp() override
    {
        UiWindowTest::SetUp();
        browser = makeObj<Browser>();
        browser->parent = parent;
    }
    void TearDown() override
    {
        browser->editor = Ref<PropertyEditor>();
        UiWindowTest::TearDown();
    }
    StrPropertyEditor* open(const Ref<IProperty>& prop, bool navigation, plat::Point at = {120, 80})
    {
        browser->editor = openPropertyEditor(parent, Ref<IPropertiesBrowser>(browser.get()), prop, at, navigation);
        pump();
        return dynamic_cast<StrPropertyEditor*>(browser->editor.get());
    }
    EnumPropertyEditor* openList(const Ref<ChoiceProp>& prop, bool navigation)
    {
        browser->editor = openPropertyEditor(parent, Ref<IPropertiesBrowser>(browser.get()),
                                             Ref<IProperty>(prop.get()), {120, 80}, navigation);
        pump();
        return dynamic_cast<EnumPropertyEditor*>(browser->editor.get());
    }
    static std::vector<std::string> listItems(plat::WindowHandle combo)
    {
        std::vector<std::string> items;
        int32_t count = int32_t(plat::sendMessage(combo, plat::cb::getCount, 0, 0));
        for (int32_t index = 0; index < count; ++index) {
            std::string text(size_t(plat::sendMessage(combo, plat::cb::getListTextLength, plat::WParam(index), 0)), '\0');
            plat::sendMessage(combo, plat::cb::getListText, plat::WParam(index), plat::LParam(text.data()));
            items.push_back(text);
        }
        return items;
    }
    static plat::LResult selection(plat::WindowHandle combo)
    {
        return plat::sendMessage(combo, plat::cb::getCurrentSelection, 0, 0);
    }
    Ref<Browser> browser;
};

TEST_F(PropertyEditorTest, TextEditorSitsBesideTheLabelWithItsWholeTextSelected)
{
    Ref<TextProp> prop = makeObj<TextProp>("12.5");
    StrPropertyEditor* editor = open(Ref<IProperty>(prop.get()), true, {120, 80});
    ASSERT_NE(editor, nullptr);
    plat::Rect frame;
    ASSERT_TRUE(plat::windowRect(editor->frameWindow(), frame));
    EXPECT_EQ(frame, (plat::Rect{120, 80, 280, 100}));
    EXPECT_TRUE(plat::isWindowVisible(editor->frameWindow()));
    plat::WindowHandle edit = editor->textEditor()->handle();
    EXPECT_EQ(plat::parentOf(edit), editor->frameWindow());
    EXPECT_EQ(plat::windowText(edit), "12.5");
    EXPECT_EQ(plat::focusWindow(), edit);
    EXPECT_FALSE(plat::windowStyle(edit) & plat::es::readOnly);
    EXPECT_TRUE(plat::windowStyle(edit) & plat::ws::border);
    // The editor's own font when it could be made, else the control's default.
    auto* shown = reinterpret_cast<const plat::Font*>(plat::sendMessage(edit, plat::wm::getFont, 0, 0));
    if (!editor->font().isNull()) {
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(*shown, editor->font());
    }

    // Typing replaces the whole value; Return applies, tells the browser and ends the edit.
    typeKeys("ab");
    pump();
    EXPECT_EQ(plat::windowText(edit), "ab");
    EXPECT_EQ(prop->writes, 0);   // nothing is written before Return
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(prop->value, Str("ab"));
    EXPECT_EQ(browser->events, (std::vector<std::string>{"changed", "end"}));
    EXPECT_FALSE(browser->editor);
    EXPECT_FALSE(plat::isWindow(edit));
}

TEST_F(PropertyEditorTest, EscapeLeavesTheValueAsItWas)
{
    Ref<TextProp> prop = makeObj<TextProp>("old");
    StrPropertyEditor* editor = open(Ref<IProperty>(prop.get()), true);
    ASSERT_NE(editor, nullptr);
    plat::WindowHandle frame = editor->frameWindow();
    typeKeys("new");
    plat::pressKey(plat::vk::escape);
    pump();
    // Escape is not an editor key: the label view drops the editor without applying.
    EXPECT_TRUE(browser->events.empty());
    EXPECT_EQ(prop->writes, 0);
    browser->editor = Ref<PropertyEditor>();
    pump();
    EXPECT_EQ(prop->value, Str("old"));
    EXPECT_FALSE(plat::isWindow(frame));
}

TEST_F(PropertyEditorTest, ReadOnlyAndUnreadableProperties)
{
    Ref<ReadOnlyProp> readOnly = makeObj<ReadOnlyProp>();
    StrPropertyEditor* editor = open(Ref<IProperty>(readOnly.get()), true);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(plat::windowStyle(editor->textEditor()->handle()) & plat::es::readOnly);
    EXPECT_EQ(plat::windowText(editor->textEditor()->handle()), "fixed");
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(browser->events, (std::vector<std::string>{"end"}));   // closes, changes nothing
    EXPECT_FALSE(browser->editor);

    Ref<OpaqueProp> opaque = makeObj<OpaqueProp>();
    editor = open(Ref<IProperty>(opaque.get()), true);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(plat::windowText(editor->textEditor()->handle()), "?");
}

TEST_F(PropertyEditorTest, RefusedTextStillReportsAChange)
{
    Ref<TextProp> prop = makeObj<TextProp>("1");
    prop->refuse = true;
    ASSERT_NE(open(Ref<IProperty>(prop.get()), false), nullptr);
    typeKeys("x");
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(prop->writes, 1);
    EXPECT_EQ(prop->value, Str("1"));
    EXPECT_EQ(browser->events, (std::vector<std::string>{"changed", "end"}));
}

TEST_F(PropertyEditorTest, UpAndDownMoveOnlyWithNavigation)
{
    struct Case {
        bool navigation;
        uint8_t key;
        std::vector<std::string> events;
        int writes;
    };
    const Case cases[] = {
        {true, plat::vk::up, {"changed", "previous"}, 1},
        {true, plat::vk::down, {"changed", "next"}, 1},
        {false, plat::vk::up, {}, 0},
        {false, plat::vk::down, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "navigation " << c.navigation << " key " << int(c.key));
        browser->events.clear();
        Ref<TextProp> prop = makeObj<TextProp>("v");
        StrPropertyEditor* editor = open(Ref<IProperty>(prop.get()), c.navigation);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->navigation(), c.navigation);
        plat::pressKey(c.key);
        pump();
        EXPECT_EQ(browser->events, c.events);
        EXPECT_EQ(prop->writes, c.writes);
        EXPECT_EQ(editor->keyDown(plat::vk::escape), false);
        browser->editor = Ref<PropertyEditor>();
    }
}

TEST_F(PropertyEditorTest, MovingToTheNeighbourReplacesTheEditorInsideItsOwnKeyHandler)
{
    Ref<TextProp> first = makeObj<TextProp>("a");
    Ref<TextProp> second = makeObj<TextProp>("b");
    browser->neighbour = Ref<IProperty>(second.get());
    StrPropertyEditor* editor = open(Ref<IProperty>(first.get()), true);
    ASSERT_NE(editor, nullptr);
    plat::WindowHandle oldEdit = editor->textEditor()->handle();
    typeKeys("z");
    plat::pressKey(plat::vk::up);   // applies, then the browser replaces (destroys) this editor
    pump();
    EXPECT_EQ(first->value, Str("z"));
    EXPECT_FALSE(plat::isWindow(oldEdit));
    auto* next = dynamic_cast<StrPropertyEditor*>(browser->editor.get());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, editor);
    EXPECT_EQ(plat::windowText(next->textEditor()->handle()), "b");
    EXPECT_EQ(plat::focusWindow(), next->textEditor()->handle());
    // The new editor takes keys as usual.
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(browser->events, (std::vector<std::string>{"changed", "previous", "changed", "end"}));
    EXPECT_FALSE(browser->editor);
}

TEST_F(PropertyEditorTest, GoneBrowserAndGonePropertyAreNotCalled)
{
    Ref<TextProp> prop = makeObj<TextProp>("a");
    Ref<Browser> other = makeObj<Browser>();
    Ref<PropertyEditor> editor = openPropertyEditor(parent, Ref<IPropertiesBrowser>(other.get()),
                                                    Ref<IProperty>(prop.get()), {10, 10}, true);
    pump();
    auto* keys = dynamic_cast<IWidgetController*>(editor.get());
    ASSERT_NE(keys, nullptr);
    other = Ref<Browser>();   // the browser goes; the editor lives on in this test's hands
    typeKeys("q");
    pump();
    EXPECT_TRUE(keys->keyDown(plat::vk::returnKey));
    EXPECT_EQ(prop->value, Str("q"));
    prop = Ref<TextProp>();   // the property goes: applying does nothing
    EXPECT_TRUE(keys->keyDown(plat::vk::down));
    EXPECT_FALSE(keys->keyDown(plat::vk::letterA));
}

TEST_F(PropertyEditorTest, ListEditorShowsTheChoicesAndAppliesOnReturn)
{
    Ref<ChoiceProp> prop = makeObj<ChoiceProp>(std::initializer_list<const char*>{"left", "center", "right"}, "center", false);
    EnumPropertyEditor* editor = openList(prop, true);
    ASSERT_NE(editor, nullptr);
    plat::WindowHandle combo = editor->comboBox()->handle();
    plat::Rect place;
    ASSERT_TRUE(plat::windowRect(combo, place));
    EXPECT_EQ(place.left, 120);
    EXPECT_EQ(place.top, 80);
    EXPECT_EQ(place.right, 280);
    EXPECT_TRUE(plat::windowStyle(combo) & plat::ws::popup);
    EXPECT_TRUE(plat::windowStyle(combo) & plat::ws::border);
    EXPECT_FALSE(plat::windowStyle(combo) & plat::cbs::sort);
    EXPECT_EQ(listItems(combo), (std::vector<std::string>{"left", "center", "right"}));
    EXPECT_EQ(selection(combo), 1);
    EXPECT_EQ(plat::focusWindow(), combo);

    // The list's own Down moves the selection when navigation is off; nothing is set before Return.
    browser->editor = Ref<PropertyEditor>();
    editor = openList(prop, false);
    combo = editor->comboBox()->handle();
    plat::pressKey(plat::vk::down);
    pump();
    EXPECT_EQ(selection(combo), 2);
    EXPECT_EQ(prop->currentName(), "center");
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(prop->currentName(), "right");
    EXPECT_EQ(browser->events, (std::vector<std::string>{"changed", "end"}));
    EXPECT_FALSE(browser->editor);
    EXPECT_FALSE(plat::isWindow(combo));
}

TEST_F(PropertyEditorTest, ListEditorWithNavigationAppliesAndMoves)
{
    Ref<ChoiceProp> prop = makeObj<ChoiceProp>(std::initializer_list<const char*>{"a", "b"}, "a", false);
    EnumPropertyEditor* editor = openList(prop, true);
    ASSERT_NE(editor, nullptr);
    plat::sendMessage(editor->comboBox()->handle(), plat::cb::setCurrentSelection, 1, 0);   // as a mouse pick would
    EXPECT_EQ(prop->currentName(), "a");
    plat::pressKey(plat::vk::down);
    pump();
    EXPECT_EQ(prop->currentName(), "b");
    EXPECT_EQ(browser->events, (std::vector<std::string>{"changed", "next"}));
}

TEST_F(PropertyEditorTest, SortedListAndCurrentValueOutsideTheChoices)
{
    Ref<ChoiceProp> sorted = makeObj<ChoiceProp>(std::initializer_list<const char*>{"pear", "apple", "fig"}, "fig", true);
    EnumPropertyEditor* editor = openList(sorted, false);
    ASSERT_NE(editor, nullptr);
    plat::WindowHandle combo = editor->comboBox()->handle();
    EXPECT_TRUE(plat::windowStyle(combo) & plat::cbs::sort);
    EXPECT_EQ(listItems(combo), (std::vector<std::string>{"apple", "fig", "pear"}));
    EXPECT_EQ(selection(combo), 1);
    plat::pressKey(plat::vk::down);
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(sorted->currentName(), "pear");   // found by its text, not by its position

    browser->events.clear();
    Ref<ChoiceProp> stray = makeObj<ChoiceProp>(std::initializer_list<const char*>{"one", "two"}, "zero", false);
    editor = openList(stray, true);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(selection(editor->comboBox()->handle()), plat::cb::error);
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(stray->currentName(), "zero");
    EXPECT_EQ(browser->events, (std::vector<std::string>{"end"}));
}

TEST_F(PropertyEditorTest, ListEditorNeedsItsPropertyAndChoices)
{
    Ref<ChoiceProp> noChoices = makeObj<ChoiceProp>();
    EXPECT_THROW(openPropertyEditor(parent, Ref<IPropertiesBrowser>(browser.get()), Ref<IProperty>(noChoices.get()),
                                    {0, 0}, true),
                 ConcreteUndefinedExcep);
    EXPECT_THROW(makeObj<EnumPropertyEditor>(parent, Ref<IPropertiesBrowser>(browser.get()), Ref<IEnumProperty>(),
                                             plat::Rect{0, 0, 160, 200}, true),
                 ConcreteUndefinedExcep);

    Ref<ChoiceProp> prop = makeObj<ChoiceProp>(std::initializer_list<const char*>{"a"}, "a", false);
    EnumPropertyEditor* editor = openList(prop, true);
    ASSERT_NE(editor, nullptr);
    plat::WindowHandle combo = editor->comboBox()->handle();
    prop = Ref<ChoiceProp>();
    EXPECT_THROW(editor->apply(), ConcreteUndefinedExcep);
    // Through the window the failure is logged and the key left to the list; the editor stays.
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_TRUE(browser->events.empty());
    EXPECT_TRUE(plat::isWindow(combo));
}

} // namespace
} // namespace vn::testing
