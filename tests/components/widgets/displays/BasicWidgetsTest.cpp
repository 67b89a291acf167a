// Basic displays and editors: their palette rows and ports; displays showing what arrives
// through a network; editors emitting as keys are typed, through setVal and after a reload of
// the page; the readers independent of the process locale.
#include "components/widgets/displays/BasicDisplays.h"
#include "components/widgets/displays/BasicEditors.h"

#include "platform/gui/controls/ControlMessages.h"
#include "tests/components/widgets/WidgetScreenFixture.h"
#include "tokens/BasicTokens.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vn::testing {
namespace {

// Records every token reaching it, as text.
class WidgetWatcher : public StdProcessor {
    VN_OBJ(WidgetWatcher)
    VN_DATA_INPUT(boolean);
    VN_DATA_INPUT(integer);
    VN_DATA_INPUT(real);
    VN_DATA_INPUT(text);
    WidgetWatcher()
    {
        declareInput<&WidgetWatcher::onBoolean>(boolean, "BooleanToken");
        declareInput<&WidgetWatcher::onInteger>(integer, "IntegerToken");
        declareInput<&WidgetWatcher::onReal>(real, "RealToken");
        declareInput<&WidgetWatcher::onText>(text, "TextToken");
    }
    void onBoolean(Ref<BooleanToken> token) { seen.push_back(token->value() ? "true" : "false"); }
    void onInteger(Ref<IntegerToken> token) { seen.push_back(std::to_string(token->value())); }
    void onReal(Ref<RealToken> token)
    {
        reals.push_back(token->value());
        seen.push_back("real");
    }
    void onText(Ref<TextToken> token) { seen.push_back(token->value().c_str()); }
    std::vector<std::string> seen;
    std::vector<float> reals;
};

// Outputs of the four kinds.
class WidgetFeeder : public StdProcessor {
    VN_OBJ(WidgetFeeder)
    VN_DATA_OUTPUT(boolean);
    VN_DATA_OUTPUT(integer);
    VN_DATA_OUTPUT(real);
    VN_DATA_OUTPUT(text);
    WidgetFeeder()
    {
        declareOutput(boolean, "BooleanToken");
        declareOutput(integer, "IntegerToken");
        declareOutput(real, "RealToken");
        declareOutput(text, "TextToken");
    }
};

struct PaletteLine {
    const char* category;
    const char* type;
    const char* description;
};

const PaletteLine s_golden[] = {
    {"Basic Displays", "BooleanDisplay", "Boolean Display"},
    {"Basic Displays", "IntegerDisplay", "Integer Display"},
    {"Hexa", "HexaDisplay", "Integer Display (hexadecimal)"},
    {"Basic Displays", "RealDisplay", "Real Display"},
    {"Basic Displays", "TextDisplay", "Text Display"},
    {"Basic Editors", "BooleanEdit", "Boolean Editor"},
    {"Basic Editors", "IntegerEdit", "Integer Editor"},
    {"Hexa", "HexaEdit", "Integer Editor (hexadecimal)"},
    {"Basic Editors", "RealEdit", "Real Editor"},
    {"Basic Editors", "TextEdit", "Text Editor"},
};

std::string joined(const char* category, const char* type, const char* description)
{
    return std::string(category) + " | " + type + " | " + description;
}

std::vector<std::string> portNames(Processor& processor)
{
    std::vector<std::string> out;
    for (InputPort* input : processor.inputs)
        out.emplace_back(std::string("in ") + input->getName().c_str() + ":" + input->tokenType->typeName().c_str());
    for (OutputPort* output : processor.outputs)
        out.emplace_back(std::string("out ") + output->getName().c_str() + ":" + output->tokenType->typeName().c_str());
    return out;
}

TEST(BasicWidgetsPalette, RowsInPaletteOrderAsOneBlock)
{
    std::set<std::string> ours;
    std::vector<std::string> expected;
    for (const PaletteLine& each : s_golden) {
        ours.insert(each.type);
        expected.push_back(joined(each.category, each.type, each.description));
    }
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    std::vector<std::string> found;
    int first = 0;
    int last = 0;
    for (int position = 1; position <= palette->size(); ++position) {
        Ref<TypeRef> entry = palette->at(position);
        if (!ours.count(entry->typeName().c_str()))
            continue;
        found.push_back(joined(entry->category().c_str(), entry->typeName().c_str(), entry->description().c_str()));
        first = first ? first : position;
        last = position;
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(last - first + 1, static_cast<int>(expected.size()));
}

TEST(BasicWidgetsPalette, PortsInOrderWithTheirTokenTypes)
{
    struct Case {
        const char* type;
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {"BooleanDisplay", {"in val:BooleanToken"}},
        {"IntegerDisplay", {"in val:IntegerToken"}},
        {"HexaDisplay", {"in val:IntegerToken"}},
        {"RealDisplay", {"in val:RealToken"}},
        {"TextDisplay", {"in val:TextToken"}},
        {"BooleanEdit", {"in setVal:BooleanToken", "out val:BooleanToken"}},
        {"IntegerEdit", {"in setVal:IntegerToken", "out val:IntegerToken"}},
        {"HexaEdit", {"in setVal:IntegerToken", "out val:IntegerToken"}},
        {"RealEdit", {"in setVal:RealToken", "out val:RealToken"}},
        {"TextEdit", {"in setVal:TextToken", "out val:TextToken"}},
    };
    for (const Case& each : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << each.type;
        std::vector<std::string> expected = {"in hintId:TextToken", "in look:WidgetLookToken", "in style:EditStyleToken"};
        expected.insert(expected.end(), each.ports.begin(), each.ports.end());
        EXPECT_EQ(portNames(*made), expected) << each.type;
        EXPECT_TRUE(made->findInput(Str("look"))->isAutoConnecting()) << each.type;
        Ref<InputPort> value = made->findInput(Str("val"));
        if (value) {
            EXPECT_TRUE(value->isDataFlow());
            EXPECT_TRUE(value->getDefaultToken()) << each.type;
        } else {
            EXPECT_FALSE(made->findInput(Str("setVal"))->isDataFlow()) << each.type;
            EXPECT_TRUE(made->findOutput(Str("val"))->isDataFlow()) << each.type;
        }
        made->disconnectAll();
    }
}

// --- on a work screen -----------------------------------------------------------------------------

class BasicWidgetsScreenTest : public WidgetScreenFixture {
protected:
    BasicWidgetsScreenTest() : WidgetScreenFixture(plat::Rect{10, 10, 170, 40}) { }
    Ref<WidgetWatcher> watch(const Ref<Processor>& from, const char* output, const char* input)
    {
        Ref<WidgetWatcher> made = makeObj<WidgetWatcher>();
        helpers.push_back(made);
        EXPECT_TRUE(wire(from->findOutput(Str(output)), made->findInput(Str(input))));
        return made;
    }
};

std::string shown(const Ref<ProcessorView>& view)
{
    if (auto* display = dynamic_cast<StrDisplay*>(view->getProcessor().get()))
        return display->getEditor() ? display->getEditor()->getText().c_str() : "<no window>";
    if (auto* edit = dynamic_cast<StrEdit*>(view->getProcessor().get()))
        return edit->getEditor() ? edit->getEditor()->getText().c_str() : "<no window>";
    return "<not a text widget>";
}

TEST_F(BasicWidgetsScreenTest, DisplaysShowArrivingValuesAndDefaultsWhenUnconnected)
{
    Ref<WidgetFeeder> feeder = makeObj<WidgetFeeder>();
    helpers.push_back(feeder);
    struct Wiring {
        const char* type;
        const char* output;
    };
    const Wiring wirings[] = {{"BooleanDisplay", "boolean"}, {"IntegerDisplay", "integer"}, {"HexaDisplay", "integer"},
                              {"RealDisplay", "real"},       {"TextDisplay", "text"}};
    std::vector<Ref<ProcessorView>> views;
    for (const Wiring& each : wirings)
        views.push_back(place(each.type));
    // Unconnected: the default tokens show at link time.
    for (const Ref<ProcessorView>& view : views)
        refCast<Processor>(view->getProcessor())->feedDefaultTokens();
    std::vector<std::string> defaults;
    for (const Ref<ProcessorView>& view : views)
        defaults.push_back(shown(view));
    EXPECT_EQ(defaults, (std::vector<std::string>{"False", "0", "0", "0", ""}));

    for (size_t i = 0; i < views.size(); ++i)
        ASSERT_TRUE(wire(feeder->findOutput(Str(wirings[i].output)), refCast<Processor>(views[i]->getProcessor())->findInput(Str("val"))));

    struct Case {
        bool boolean;
        int32_t integer;
        float real;
        const char* text;
        std::vector<std::string> expected;   // Boolean, decimal, hexadecimal, real, text
    };
    const Case cases[] = {
        {true, 42, 0.5f, "hello", {"True", "42", "2a", "0.5", "hello"}},
        {false, -1, 2.0f, "", {"False", "-1", "ffffffff", "2", ""}},
        {true, INT32_MIN, 0.1f, "a b", {"True", "-2147483648", "80000000", "0.1", "a b"}},
        {true, 255, 1.0f / 3.0f, "x", {"True", "255", "ff", "0.333333", "x"}},
        {true, 0, 0.0f, "x", {"True", "0", "0", "0", "x"}},   // Boolean and text again: same texts
    };
    for (const Case& each : cases) {
        feeder->boolean->emit(makeObj<BoolTk>(each.boolean));
        feeder->integer->emit(makeObj<IntTk>(each.integer));
        feeder->real->emit(makeObj<RealTk>(each.real));
        feeder->text->emit(makeObj<TextTk>(Str(each.text)));
        std::vector<std::string> texts;
        for (const Ref<ProcessorView>& view : views)
            texts.push_back(shown(view));
        EXPECT_EQ(texts, each.expected) << each.integer;
    }
    // The last value is kept in the attribute.
    EXPECT_EQ(refCast<IntegerDisplay>(views[1]->getProcessor())->value.get(), 0);
    EXPECT_EQ(refCast<TextDisplay>(views[4]->getProcessor())->curStr.get(), Str("x"));
    EXPECT_STREQ(refCast<RealDisplay>(views[3]->getProcessor())->value.typeName().c_str(), "REAL");

    // A token of another kind is dropped: the text stays.
    refCast<Processor>(views[1]->getProcessor())->findInput(Str("val"))->receive(makeObj<TextTk>(Str("12")));
    EXPECT_EQ(shown(views[1]), "0");

    // Nothing of the shown value is stored with a display: a reloaded one shows nothing.
    feeder->integer->emit(makeObj<IntTk>(7));
    const Str presentation = views[1]->buildPresentationData();
    const Str stored = views[1]->buildStoredData();
    Ref<ProcessorView> reloaded = place(nullptr, &presentation, &stored);
    EXPECT_EQ(shown(reloaded), "");
}

TEST_F(BasicWidgetsScreenTest, EditorsEmitAsKeysAreTyped)
{
    struct Case {
        const char* type;
        const char* output;
        const char* keys;
        std::vector<std::string> emitted;
    };
    const Case cases[] = {
        {"TextEdit", "text", "ok go", {"o", "ok", "ok ", "ok g", "ok go"}},
        {"BooleanEdit", "boolean", "tomato", {"true", "true", "true", "true", "true", "true"}},
        {"BooleanEdit", "boolean", "yes", {"false", "false", "false"}},
        {"HexaEdit", "integer", "ff", {"15", "255"}},
        {"HexaEdit", "integer", "xyz", {"0", "0", "0"}},
        {"IntegerEdit", "integer", "abc", {"0", "0", "0"}},
    };
    for (const Case& each : cases) {
        Ref<ProcessorView> view = place(each.type);
        Ref<StrEdit> edit = refCast<StrEdit>(view->getProcessor());
        ASSERT_TRUE(edit) << each.type;
        Ref<WidgetWatcher> watcher = watch(edit, "val", each.output);
        stateMan.startTracking();
        ASSERT_TRUE(edit->setFocus());
        typeKeys(each.keys);
        pump();
        EXPECT_EQ(watcher->seen, each.emitted) << each.type << " " << each.keys;
        EXPECT_TRUE(stateMan.modified) << each.type;
    }
}

// Text replaced as a paste or another program would: through the edit window's set-text message.
void replaceText(StrEdit& edit, const char* text)
{
    plat::sendMessage(edit.getEditor()->handle(), plat::wm::setText, 0, plat::LParam(text));
}

// Digits, signs and punctuation through their virtual keys.
void typeChars(std::string_view text)
{
    for (char c : text) {
        if (c >= '0' && c <= '9')
            plat::pressKey(uint8_t(plat::vk::digit0 + (c - '0')));
        else if (c == '-')
            plat::pressKey(plat::vk::minus);
        else if (c == '.')
            plat::pressKey(plat::vk::period);
        else if (c == ',')
            plat::pressKey(plat::vk::comma);
        else if (c == ' ')
            plat::pressKey(plat::vk::space);
        else
            plat::pressKey(uint8_t(plat::vk::letterA + (c - 'a')));
    }
}

TEST_F(BasicWidgetsScreenTest, IntegerEditorWrapsAt32BitsAndDeletingEmitsBackDown)
{
    Ref<ProcessorView> view = place("IntegerEdit");
    Ref<IntegerEdit> edit = refCast<IntegerEdit>(view->getProcessor());
    Ref<WidgetWatcher> watcher = watch(edit, "val", "integer");
    ASSERT_TRUE(edit->setFocus());
    typeChars("123");
    plat::pressKey(plat::vk::back);
    plat::pressKey(plat::vk::back);
    plat::pressKey(plat::vk::back);
    pump();
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"1", "12", "123", "12", "1", "0"}));

    watcher->seen.clear();
    typeChars("2147483648");
    pump();
    EXPECT_EQ(watcher->seen.back(), "-2147483648");
    watcher->seen.clear();
    replaceText(*edit, "  -42abc");
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"-42"}));
    replaceText(*edit, "4294967297");
    EXPECT_EQ(watcher->seen.back(), "1");
}

TEST_F(BasicWidgetsScreenTest, RealEditorReadsTheSameUnderAnotherLocale)
{
    Ref<ProcessorView> view = place("RealEdit");
    Ref<RealEdit> edit = refCast<RealEdit>(view->getProcessor());
    Ref<WidgetWatcher> watcher = watch(edit, "val", "real");
    // A decimal comma locale, where available, must not change the reading.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    ASSERT_TRUE(edit->setFocus());
    typeChars("2.5");
    pump();
    replaceText(*edit, "3,5");
    replaceText(*edit, "1e3");
    replaceText(*edit, "");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(watcher->reals, (std::vector<float>{2.0f, 2.0f, 2.5f, 3.0f, 1000.0f, 0.0f}));
}

TEST_F(BasicWidgetsScreenTest, SetValShowsInTheEditorsForm)
{
    struct Case {
        const char* type;
        Ref<Token> token;
        const char* text;
    };
    const Case cases[] = {
        {"HexaEdit", makeObj<IntTk>(-1), "ffffffff"},
        {"HexaEdit", makeObj<IntTk>(255), "ff"},
        {"IntegerEdit", makeObj<IntTk>(INT32_MIN), "-2147483648"},
        {"BooleanEdit", makeObj<BoolTk>(true), "True"},
        {"RealEdit", makeObj<RealTk>(0.1f), "0.1"},
        {"RealEdit", makeObj<RealTk>(2.0f), "2"},
        {"TextEdit", makeObj<TextTk>(Str("kept")), "kept"},
    };
    for (const Case& each : cases) {
        Ref<ProcessorView> view = place(each.type);
        Ref<StrEdit> edit = refCast<StrEdit>(view->getProcessor());
        edit->setVal->receive(each.token);
        EXPECT_EQ(shown(view), each.text) << each.type;
    }

    // A typed text not in the editor's form is replaced by setVal of its value: 012 shows 12,
    // which is a change and emits 12 once more; a text already in that form stays, silently.
    Ref<ProcessorView> view = place("IntegerEdit");
    Ref<IntegerEdit> edit = refCast<IntegerEdit>(view->getProcessor());
    Ref<WidgetWatcher> watcher = watch(edit, "val", "integer");
    replaceText(*edit, "012");
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"12"}));
    edit->setVal->receive(makeObj<IntTk>(12));
    EXPECT_EQ(shown(view), "12");
    replaceText(*edit, "-3");
    edit->setVal->receive(makeObj<IntTk>(-3));
    EXPECT_EQ(shown(view), "-3");
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"12", "12", "-3"}));
    // Another value from the network is shown and emitted once, read back from the new text.
    edit->setVal->receive(makeObj<IntTk>(7));
    EXPECT_EQ(shown(view), "7");
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"12", "12", "-3", "7"}));
}

TEST_F(BasicWidgetsScreenTest, TextEditorHoldsAHundredThousandCharactersGivenAndOneMoreTyped)
{
    Ref<ProcessorView> view = place("TextEdit");
    Ref<StrEdit> edit = refCast<StrEdit>(view->getProcessor());
    Ref<WidgetWatcher> watcher = watch(edit, "val", "text");
    std::string value(100000, ' ');
    for (size_t i = 0; i < value.size(); ++i)
        value[i] = char('a' + i % 26);
    edit->setVal->receive(makeObj<TextTk>(Str(value.c_str())));
    EXPECT_EQ(plat::sendMessage(edit->getEditor()->handle(), plat::wm::getTextLength, 0, 0), 100000);
    ASSERT_EQ(watcher->seen.size(), 1u);
    EXPECT_EQ(watcher->seen.back().size(), value.size());
    EXPECT_TRUE(watcher->seen.back() == value);

    ASSERT_TRUE(edit->setFocus());
    plat::pressKey(plat::vk::end);
    typeKeys("z");
    pump();
    EXPECT_EQ(plat::sendMessage(edit->getEditor()->handle(), plat::wm::getTextLength, 0, 0), 100001);
    EXPECT_TRUE(watcher->seen.back() == value + "z");
}

TEST_F(BasicWidgetsScreenTest, TypedTextKeptAcrossSaveAndReload)
{
    struct Case {
        const char* type;
        const char* output;
        const char* keys;
        std::string reloaded;
    };
    const Case cases[] = {
        {"IntegerEdit", "integer", "-12x", "-12"},
        {"TextEdit", "text", "hi there", "hi there"},
        {"HexaEdit", "integer", "1f", "31"},
        {"BooleanEdit", "boolean", "t", "true"},
    };
    for (const Case& each : cases) {
        Ref<ProcessorView> view = place(each.type);
        Ref<StrEdit> edit = refCast<StrEdit>(view->getProcessor());
        ASSERT_TRUE(edit->setFocus());
        typeChars(each.keys);
        pump();
        const Str presentation = view->buildPresentationData();
        const Str stored = view->buildStoredData();

        Ref<ProcessorView> reloaded = place(nullptr, &presentation, &stored);
        Ref<StrEdit> restored = refCast<StrEdit>(reloaded->getProcessor());
        ASSERT_TRUE(restored) << each.type;
        EXPECT_STREQ(restored->getType()->name(), each.type);
        EXPECT_EQ(shown(reloaded), each.keys) << each.type;
        // The value read from the restored text waits in val for the rebuilt connections.
        Ref<WidgetWatcher> watcher = watch(restored, "val", each.output);
        ASSERT_EQ(watcher->seen.size(), 1u) << each.type;
        EXPECT_EQ(watcher->seen[0], each.reloaded) << each.type;
    }
}

} // namespace
} // namespace vn::testing
