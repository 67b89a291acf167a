// Sequence and dictionary widgets: palette rows and ports; displays showing arriving sequences
// and dictionaries as lines; editors sending the window read back after typed changes and after
// setVal; constants' text kept across save and reload and sent again on load; the displays and
// editors at small heights, a whole line inside their border.
#include "components/widgets/sequences/DicoWidgets.h"
#include "components/widgets/sequences/SequenceWidgets.h"

#include "core/Exceptions.h"
#include "platform/gui/controls/ControlMessages.h"
#include "tests/components/PaletteGolden.h"
#include "tests/components/widgets/WidgetScreenFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vn::testing {
namespace {

using Lines = std::vector<std::string>;

// Records every token reaching it as its elements (Booleans as "T"/"F") or dictionary lines.
class SequenceWatcher : public StdProcessor {
    VN_OBJ(SequenceWatcher)
    VN_DATA_INPUT(booleans);
    VN_DATA_INPUT(texts);
    VN_DATA_INPUT(dico);
    SequenceWatcher()
    {
        declareInput<&SequenceWatcher::onBooleans>(booleans, "BooleanSeqToken");
        declareInput<&SequenceWatcher::onTexts>(texts, "TextSeqToken");
        declareInput<&SequenceWatcher::onDico>(dico, "DicoToken");
    }
    void onBooleans(Ref<BooleanSeqToken> token)
    {
        Lines out;
        Ref<BooleanSequence> sequence = token->value();
        for (int position = 1; position <= sequence->size(); ++position)
            out.push_back(sequence->valueAt(position) ? "T" : "F");
        seen.push_back(out);
        tokens.push_back(Ref<Token>(token.get()));
    }
    void onTexts(Ref<TextSeqToken> token)
    {
        Lines out;
        for (TextElt* element : token->value()->elts)   // in one pass: long sequences come too
            out.push_back(element->str.get().c_str());
        seen.push_back(out);
        tokens.push_back(Ref<Token>(token.get()));
    }
    void onDico(Ref<DicoToken> token)
    {
        Ref<TextSequence> lines = makeObj<TextSequence>();
        token->appendLines(*lines);
        Lines out;
        for (int position = 1; position <= lines->size(); ++position)
            out.push_back(lines->textAt(position).c_str());
        seen.push_back(out);
        tokens.push_back(Ref<Token>(token.get()));
    }
    std::vector<Lines> seen;
    std::vector<Ref<Token>> tokens;
};

const component_test::GoldenRow s_golden[] = {
    {"Boolean Seq.", "BoolSeqDisplay", "Sequence of Boolean Display"},
    {"Boolean Seq.", "BoolSeqConst", "Sequence of Boolean Constant"},
    {"Boolean Seq.", "BoolSeqEdit", "Sequence of Boolean Editor"},
    {"Text Sequences", "TextSeqDisplay", "Sequence of Text Display"},
    {"Text Sequences", "TextSeqConst", "Sequence of Text Constant"},
    {"Text Sequences", "TextSeqEdit", "Sequence of Text Editor"},
    {"Internationalization", "DicoDisplay", "Dictionary Display"},
    {"Internationalization", "DicoConst", "Dictionary Constant"},
    {"Internationalization", "DicoEdit", "Dictionary Editor"},
};

Lines portNames(Processor& processor)
{
    Lines out;
    for (InputPort* input : processor.inputs)
        out.emplace_back(std::string("in ") + input->getName().c_str() + ":" + input->tokenType->typeName().c_str());
    for (OutputPort* output : processor.outputs)
        out.emplace_back(std::string("out ") + output->getName().c_str() + ":" + output->tokenType->typeName().c_str());
    return out;
}

Ref<TextSequence> textSeq(const Lines& texts)
{
    Ref<TextSequence> made = makeObj<TextSequence>();
    for (const std::string& text : texts)
        made->append(Str(text.c_str()));
    return made;
}

Ref<BooleanSequence> boolSeq(const std::vector<bool>& values)
{
    Ref<BooleanSequence> made = makeObj<BooleanSequence>();
    for (bool value : values)
        made->append(value);
    return made;
}

TEST(SequenceWidgetsPalette, RowsInPaletteOrderAsOneBlock) { component_test::expectPaletteBlock(s_golden); }

TEST(SequenceWidgetsPalette, PortsInOrderWithTheirTokenTypes)
{
    const Lines base = {"in hintId:TextToken", "in look:WidgetLookToken", "in style:EditStyleToken"};
    struct Case {
        const char* type;
        bool widget;
        Lines ports;
    };
    const Case cases[] = {
        {"BoolSeqDisplay", true, {"in val:BooleanSeqToken"}},
        {"BoolSeqConst", false, {"out val:BooleanSeqToken"}},
        {"BoolSeqEdit", true, {"in setVal:BooleanSeqToken", "out val:BooleanSeqToken"}},
        {"TextSeqDisplay", true, {"in val:TextSeqToken"}},
        {"TextSeqConst", false, {"out val:TextSeqToken"}},
        {"TextSeqEdit", true, {"in setVal:TextSeqToken", "out val:TextSeqToken"}},
        {"DicoDisplay", true, {"in val:DicoToken"}},
        {"DicoConst", false, {"out val:DicoToken"}},
        {"DicoEdit", true, {"in setVal:DicoToken", "out val:DicoToken"}},
    };
    for (const Case& each : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << each.type;
        Lines expected = each.widget ? base : Lines{};
        expected.insert(expected.end(), each.ports.begin(), each.ports.end());
        EXPECT_EQ(portNames(*made), expected) << each.type;
        if (Ref<InputPort> value = made->findInput(Str("val"))) {
            EXPECT_TRUE(value->isDataFlow() && value->getDefaultToken()) << each.type;
        }
        if (Ref<InputPort> setter = made->findInput(Str("setVal"))) {
            EXPECT_FALSE(setter->isDataFlow()) << each.type;
        }
        if (Ref<OutputPort> output = made->findOutput(Str("val"))) {
            EXPECT_TRUE(output->isDataFlow()) << each.type;
        }
        made->disconnectAll();
    }
}

TEST(SequenceWidgetsConversion, BooleansBecomeTrueFalseLines)
{
    Ref<TextSequence> lines = boolSeqToTextSeq(boolSeq({true, false, true}));
    EXPECT_TRUE(lines->equals(textSeq({"True", "False", "True"})));
    EXPECT_EQ(boolSeqToTextSeq(boolSeq({}))->size(), 0);
    EXPECT_THROW(boolSeqToTextSeq(Ref<BooleanSequence>()), ConcreteUndefinedExcep);
}

// --- on a work screen -----------------------------------------------------------------------------

class SequenceWidgetsScreenTest : public WidgetScreenFixture {
protected:
    SequenceWidgetsScreenTest() : WidgetScreenFixture(plat::Rect{10, 10, 170, 80}) { }
    Ref<Processor> processorOf(const Ref<ProcessorView>& view) { return refCast<Processor>(view->getProcessor()); }
    Ref<SequenceWatcher> watch(const Ref<Processor>& from, const char* input)
    {
        Ref<SequenceWatcher> made = makeObj<SequenceWatcher>();
        helpers.push_back(made);
        EXPECT_TRUE(wire(from->findOutput(Str("val")), made->findInput(Str(input))));
        return made;
    }
};

RichTextEditor* editorOf(const Ref<ProcessorView>& view)
{
    if (auto* widget = dynamic_cast<MultiLineEditPro*>(view->getProcessor().get()))
        return widget->getEditor();
    if (auto* constant = dynamic_cast<MultiLineConstPro*>(view->getProcessor().get()))
        return constant->getEditor();
    return nullptr;
}

std::string shown(const Ref<ProcessorView>& view)
{
    RichTextEditor* editor = editorOf(view);
    return editor ? editor->getText().c_str() : "<no window>";
}

// The whole text replaced as a paste would: select all, then replace the selection. The window
// reports only real changes, so an empty text is reached from a placeholder first.
void replaceText(const Ref<ProcessorView>& view, const char* text)
{
    const plat::WindowHandle window = editorOf(view)->handle();
    if (!*text)
        replaceText(view, "x");
    plat::sendMessage(window, plat::em::setSelection, 0, -1);
    plat::sendMessage(window, plat::em::replaceSelection, 0, plat::LParam(text));
}

TEST_F(SequenceWidgetsScreenTest, DisplaysShowArrivingValuesAsLines)
{
    Ref<ProcessorView> booleans = place("BoolSeqDisplay");
    Ref<ProcessorView> texts = place("TextSeqDisplay");
    Ref<ProcessorView> dico = place("DicoDisplay");
    EXPECT_EQ(shown(booleans), "");
    // Unconnected: the default tokens (empty sequences, an empty dictionary variable) show empty.
    for (const Ref<ProcessorView>& view : {booleans, texts, dico})
        processorOf(view)->feedDefaultTokens();
    EXPECT_EQ(shown(booleans), "");
    EXPECT_EQ(shown(texts), "");
    EXPECT_EQ(shown(dico), "");

    struct BoolCase {
        std::vector<bool> values;
        const char* text;
    };
    for (const BoolCase& each : {BoolCase{{true, false, true}, "True\r\nFalse\r\nTrue"}, BoolCase{{}, ""},
                                 BoolCase{{false}, "False"}}) {
        processorOf(booleans)->findInput(Str("val"))->receive(makeObj<BoolSeqTk>(boolSeq(each.values)));
        EXPECT_EQ(shown(booleans), each.text);
    }
    struct TextCase {
        Lines values;
        const char* text;
    };
    for (const TextCase& each : {TextCase{{"a", "", "b c"}, "a\r\n\r\nb c"}, TextCase{{}, ""}, TextCase{{""}, ""},
                                 TextCase{{"x\r\ny"}, "x\r\ny"}}) {
        processorOf(texts)->findInput(Str("val"))->receive(makeObj<TextSeqTk>(textSeq(each.values)));
        EXPECT_EQ(shown(texts), each.text);
    }
    // An empty sequence reference is refused and leaves the window as it was.
    EXPECT_THROW(processorOf(texts)->findInput(Str("val"))->receive(makeObj<TextSeqTk>(Ref<TextSequence>())),
                 ConcreteUndefinedExcep);
    EXPECT_EQ(shown(texts), "x\r\ny");

    Ref<MapDico> map = makeObj<MapDico>();
    map->add(Str("hi"), Str("salut"));
    map->add(Str("yes"), Str("oui"));
    processorOf(dico)->findInput(Str("val"))->receive(map);
    EXPECT_EQ(shown(dico), "hi \t\"salut\"\r\nyes \t\"oui\"");
    map->setDefaultImg(Str("?!"));
    processorOf(dico)->findInput(Str("val"))->receive(map);
    EXPECT_EQ(shown(dico).rfind("?", 0), 0u);
    processorOf(dico)->findInput(Str("val"))->receive(makeObj<MapDico>());
    EXPECT_EQ(shown(dico), "");
}

TEST_F(SequenceWidgetsScreenTest, EditorsSendEveryTypedChange)
{
    Ref<ProcessorView> view = place("TextSeqEdit");
    Ref<SequenceWatcher> watcher = watch(processorOf(view), "texts");
    stateMan.startTracking();
    ASSERT_TRUE(processorOf(view)->setFocus());
    typeKeys("ab");
    pump();
    EXPECT_EQ(watcher->seen, (std::vector<Lines>{{"a"}, {"ab"}}));
    EXPECT_FALSE(stateMan.modified);   // an editor's text is not project data

    struct Case {
        const char* type;
        const char* input;
        const char* text;
        Lines sent;
    };
    const Case cases[] = {
        {"BoolSeqEdit", "booleans", "true\r\nT\r\nTuesday\r\nFalse\r\n1\r\nyes\r\n True\r\n\r\n", {"T", "T", "T", "F", "F", "F", "F"}},
        {"BoolSeqEdit", "booleans", "", {}},
        {"TextSeqEdit", "texts", "a\r\n\r\nb\r\n", {"a", "", "b", ""}},
        {"TextSeqEdit", "texts", "", {""}},
        {"TextSeqEdit", "texts", "a\nb", {"ab"}},
        {"DicoEdit", "dico", "hi \"salut\"\r\n\r\n ignored\r\nhi \"again\"\r\nbare", {"hi \t\"salut\"", "bare \t\"\""}},
    };
    for (const Case& each : cases) {
        Ref<ProcessorView> edit = place(each.type);
        Ref<SequenceWatcher> seen = watch(processorOf(edit), each.input);
        replaceText(edit, each.text);
        ASSERT_EQ(seen->seen.size(), *each.text ? 1u : 2u) << each.type << " " << each.text;
        EXPECT_EQ(seen->seen.back(), each.sent) << each.type << " " << each.text;
    }

    // Only editors take the focus; focusing one selects its whole text.
    for (const char* type : {"TextSeqDisplay", "BoolSeqConst", "DicoDisplay", "DicoConst"})
        EXPECT_FALSE(processorOf(place(type))->canTakeFocus()) << type;
    Ref<ProcessorView> focused = place("BoolSeqEdit");
    replaceText(focused, "True\r\nFalse");
    plat::sendMessage(editorOf(focused)->handle(), plat::em::setSelection, 0, 0);
    ASSERT_TRUE(processorOf(focused)->canTakeFocus());
    ASSERT_TRUE(processorOf(focused)->setFocus());
    uint32_t start = 99;
    uint32_t end = 0;
    plat::sendMessage(editorOf(focused)->handle(), plat::em::getSelection, plat::WParam(&start), plat::LParam(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<uint32_t>(shown(focused).size()));
}

TEST_F(SequenceWidgetsScreenTest, SetValShowsThenSendsTheWindowReadBackOnce)
{
    Ref<ProcessorView> booleans = place("BoolSeqEdit");
    Ref<SequenceWatcher> booleanSeen = watch(processorOf(booleans), "booleans");
    Ref<BooleanSeqToken> given = makeObj<BoolSeqTk>(boolSeq({false, true, true}));
    refCast<BoolSeqEdit>(processorOf(booleans))->setVal->receive(given);
    refCast<BoolSeqEdit>(processorOf(booleans))->setVal->receive(makeObj<BoolSeqTk>(boolSeq({})));
    EXPECT_EQ(booleanSeen->seen, (std::vector<Lines>{{"F", "T", "T"}, {}}));
    EXPECT_NE(booleanSeen->tokens[0].get(), static_cast<Token*>(given.get()));
    EXPECT_NE(refCast<BooleanSeqToken>(booleanSeen->tokens[0])->value().get(), given->value().get());

    Ref<ProcessorView> texts = place("TextSeqEdit");
    Ref<SequenceWatcher> textSeen = watch(processorOf(texts), "texts");
    replaceText(texts, "typed");
    auto& setVal = refCast<TextSeqEdit>(processorOf(texts))->setVal;
    setVal->receive(makeObj<TextSeqTk>(textSeq({})));
    EXPECT_EQ(shown(texts), "");
    setVal->receive(makeObj<TextSeqTk>(textSeq({"one\r\ntwo", "three"})));
    EXPECT_EQ(textSeen->seen, (std::vector<Lines>{{"typed"}, {""}, {"one", "two", "three"}}));

    Ref<ProcessorView> dico = place("DicoEdit");
    Ref<SequenceWatcher> dicoSeen = watch(processorOf(dico), "dico");
    auto& dicoSet = refCast<DicoEdit>(processorOf(dico))->setVal;
    dicoSet->receive(makeObj<NullDico>());
    EXPECT_EQ(shown(dico), "NullDico");
    Ref<MapDico> map = makeObj<MapDico>();
    map->add(Str("hi"), Str("salut"));
    map->add(Str("yes"), Str("oui"));
    map->setDefaultImg(Str("??"));
    dicoSet->receive(map);
    ASSERT_EQ(dicoSeen->tokens.size(), 2u);
    EXPECT_EQ(dicoSeen->seen[0], (Lines{"NullDico \t\"\""}));
    Ref<MapDico> back = refCast<MapDico>(dicoSeen->tokens[1]);
    ASSERT_TRUE(back);
    EXPECT_NE(back.get(), map.get());
    EXPECT_TRUE(back->equals(*map));
}

TEST_F(SequenceWidgetsScreenTest, TextSequenceEditorKeepsTenThousandLinesWhole)
{
    Ref<ProcessorView> view = place("TextSeqEdit");
    Ref<SequenceWatcher> seen = watch(processorOf(view), "texts");
    Lines lines;
    for (int i = 1; i <= 10000; ++i)
        lines.push_back("line " + std::to_string(i) + std::string(90, '.'));
    refCast<TextSeqEdit>(processorOf(view))->setVal->receive(makeObj<TextSeqTk>(textSeq(lines)));
    ASSERT_EQ(seen->seen.size(), 1u);
    EXPECT_EQ(seen->seen[0].size(), lines.size());
    EXPECT_TRUE(seen->seen[0] == lines);
}

TEST_F(SequenceWidgetsScreenTest, ConstantsKeepTheirTextAcrossSaveAndReload)
{
    struct Case {
        const char* type;
        const char* input;
        const char* text;
        Lines sent;
    };
    const Case cases[] = {
        {"BoolSeqConst", "booleans", "True\r\nf\r\nT", {"T", "F", "T"}},
        {"TextSeqConst", "texts", "one\r\n\r\nthree\r\n", {"one", "", "three", ""}},
        {"TextSeqConst", "texts", "", {""}},
        {"DicoConst", "dico", "hi \"salut\"\r\n? \"what\"", {"? \t\"what\"", "hi \t\"salut\""}},
        {"DicoConst", "dico", "", {}},
    };
    for (const Case& each : cases) {
        Ref<ProcessorView> view = place(each.type);
        Ref<SequenceWatcher> watcher = watch(processorOf(view), each.input);
        EXPECT_TRUE(watcher->seen.empty()) << each.type;   // a new constant sends nothing
        stateMan.startTracking();
        replaceText(view, each.text);
        ASSERT_EQ(watcher->seen.size(), *each.text ? 1u : 2u) << each.type;
        EXPECT_EQ(watcher->seen.back(), each.sent) << each.type;
        EXPECT_TRUE(stateMan.modified) << each.type;

        const Str presentation = view->buildPresentationData();
        const Str stored = view->buildStoredData();
        Ref<ProcessorView> reloaded = place(nullptr, &presentation, &stored);
        EXPECT_STREQ(reloaded->getProcessor()->getType()->name(), each.type);
        EXPECT_EQ(shown(reloaded), each.text) << each.type;
        // The value sent on load waits in val for the connections made later.
        Ref<SequenceWatcher> later = watch(processorOf(reloaded), each.input);
        ASSERT_EQ(later->seen.size(), 1u) << each.type;
        EXPECT_EQ(later->seen[0], each.sent) << each.type;
    }

    // Editors keep nothing: a reloaded editor starts empty.
    Ref<ProcessorView> edit = place("TextSeqEdit");
    replaceText(edit, "gone");
    const Str presentation = edit->buildPresentationData();
    const Str stored = edit->buildStoredData();
    EXPECT_EQ(shown(place(nullptr, &presentation, &stored)), "");
}

// A text display the size of the tour's list: three words and room for them.
class ListDisplayTest : public WidgetScreenFixture {
protected:
    ListDisplayTest() : WidgetScreenFixture(plat::Rect{10, 10, 190, 90}) { }
};

TEST_F(ListDisplayTest, AClickInADisplayThatHoldsAllItsLinesScrollsNothing)
{
    Ref<ProcessorView> view = place("TextSeqDisplay");
    Ref<Processor> display = refCast<Processor>(view->getProcessor());
    display->findInput(Str("val"))->receive(makeObj<TextSeqTk>(textSeq({"one", "two", "three"})));
    pump();
    const plat::WindowHandle window = editorOf(view)->handle();
    plat::Rect client;
    ASSERT_TRUE(plat::clientRect(window, client));
    // Every line on one of its rows, and below the last one.
    for (int32_t y : {2, client.height() / 2, client.height() - 12, client.height() - 2}) {
        SCOPED_TRACE(y);
        plat::Point at{client.width() / 2, y};
        ASSERT_TRUE(plat::clientToScreen(window, at));
        plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Down, at);
        plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, at);
        pump();
        EXPECT_EQ(plat::sendMessage(window, plat::em::getFirstVisibleLine), 0);
    }

    // More lines than it shows: a selection dragged below the text still scrolls.
    display->findInput(Str("val"))->receive(makeObj<TextSeqTk>(textSeq({"one", "two", "three", "four", "five", "six"})));
    pump();
    plat::Point top{client.width() / 2, 2};
    plat::Point below{client.width() / 2, client.height() + 30};
    ASSERT_TRUE(plat::clientToScreen(window, top));
    ASSERT_TRUE(plat::clientToScreen(window, below));
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Down, top);
    plat::injectMouseMove(below);
    plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, below);
    pump();
    EXPECT_GT(plat::sendMessage(window, plat::em::getFirstVisibleLine), 0);
}

// --- at small heights ----------------------------------------------------------------------------

// The multi-line widgets in the default edit style (a client edge of 3 pixels around text of 20
// pixel lines): from 26 pixels up a line fits inside the border.
class MultiLineHeightsTest : public SequenceWidgetsScreenTest {
protected:
    struct Kind {
        const char* type;
        const char* watched;   // the watcher's input for its val; none for a display
    };
    static constexpr Kind kinds[] = {
        {"TextSeqEdit", "texts"}, {"BoolSeqEdit", "booleans"}, {"TextSeqDisplay", nullptr}, {"DicoEdit", "dico"}};

    // A control in the default edit style on a host of that place.
    Ref<ProcessorView> placeStyled(const char* type, const plat::Rect& place)
    {
        setHostRect(place);
        Ref<ProcessorView> view = SequenceWidgetsScreenTest::place(type);
        processorOf(view)->feedDefaultTokens();
        pump();
        return view;
    }
    void clickMiddleOf(plat::WindowHandle host)
    {
        plat::Rect client;
        plat::clientRect(host, client);
        plat::Point at{client.width() / 2, client.height() / 2};
        plat::clientToScreen(host, at);
        plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Down, at);
        plat::injectMouseButton(plat::MouseButton::Left, plat::Press::Up, at);
        pump();
    }
};

TEST_F(MultiLineHeightsTest, EveryHeightThatHoldsALineShowsItWholeTakesTheClickAndSends)
{
    // The editor that has the keyboard before each click.
    Ref<ProcessorView> before = placeStyled("TextSeqEdit", {10, 250, 150, 350});
    // More lines than fit and one wider than the editor: text that would want both bars.
    const Ref<TextSequence> lines = textSeq({"True", std::string(60, 'T'), "True", "True", "True"});
    int32_t x = 10;
    for (const Kind& kind : kinds) {
        int32_t y = 10;
        // The text area's height: the border's inside, less a horizontal bar only where a
        // whole line stays above it.
        const std::pair<int32_t, int32_t> rows[] = {{26, 20}, {30, 24}, {39, 33}, {60, 54 - 16}};
        for (auto [height, textHeight] : rows) {
            SCOPED_TRACE(std::string(kind.type) + " " + std::to_string(height) + " px");
            Ref<ProcessorView> view = placeStyled(kind.type, {x, y, x + 140, y + height});
            y += height + 6;
            RichTextEditor* editor = editorOf(view);
            ASSERT_TRUE(editor);
            editor->setLines(lines);
            pump();
            // The editor fills the border's inside, and its text area holds a whole line.
            plat::Rect placed;
            ASSERT_TRUE(plat::windowPlacement(editor->handle(), placed));
            EXPECT_EQ(placed, (plat::Rect{3, 3, 137, height - 3}));
            plat::Rect client;
            ASSERT_TRUE(plat::clientRect(editor->handle(), client));
            ASSERT_EQ(editor->font().metrics().height, 20);
            EXPECT_EQ(client.height(), textHeight);
            EXPECT_GE(client.height(), 20) << "less than a whole line";
            EXPECT_EQ(client.width(), 134 - 16) << "the vertical bar";

            // A click in the middle takes the keyboard from the editor that had it; a key
            // changes the text and an editor sends it.
            Ref<SequenceWatcher> seen = kind.watched ? watch(processorOf(view), kind.watched) : Ref<SequenceWatcher>();
            ASSERT_TRUE(processorOf(before)->setFocus());
            clickMiddleOf(hosts.back()->handle());
            EXPECT_EQ(plat::focusWindow(), editor->handle());
            typeKeys("x");
            pump();
            EXPECT_EQ(shown(before), "");
            if (seen) {
                EXPECT_NE(shown(view).find('x'), std::string::npos);
                EXPECT_EQ(seen->seen.size(), 1u);
            } else {
                EXPECT_EQ(shown(view).find('x'), std::string::npos) << "a display is read-only";
            }
        }
        x += 145;
    }
}

TEST_F(MultiLineHeightsTest, TwoTypedLinesStayInViewWhereTwoLinesFit)
{
    int32_t x = 10;
    for (const Kind& kind : kinds) {
        if (!kind.watched)
            continue;
        SCOPED_TRACE(kind.type);
        Ref<ProcessorView> view = placeStyled(kind.type, {x, 10, x + 140, 70});
        x += 145;
        RichTextEditor* editor = editorOf(view);
        ASSERT_TRUE(editor);
        ASSERT_TRUE(processorOf(view)->setFocus());
        typeKeys("alpha");
        plat::pressKey(plat::vk::returnKey);
        typeKeys("beta");
        pump();
        EXPECT_EQ(shown(view), "alpha\r\nbeta");
        EXPECT_EQ(plat::sendMessage(editor->handle(), plat::em::getFirstVisibleLine), 0) << "the first line scrolled away";
        EXPECT_EQ(plat::windowStyle(editor->handle()) & (plat::ws::verticalScroll | plat::ws::horizontalScroll), 0u);
    }
}

} // namespace
} // namespace vn::testing
