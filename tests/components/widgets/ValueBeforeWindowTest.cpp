// Values that reach a widget before its window exists: every widget family keeps what its
// inputs give it and its window shows it once made, the latest value of each kind, in the
// order they came. (A view makes the window right after the processor; a processor given
// tokens before that, or without a view, must not lose them.)
#include "components/widgets/buttons/CaptionButtons.h"
#include "components/widgets/displays/BasicDisplays.h"
#include "components/widgets/gauges/TextSeqSelector.h"
#include "components/widgets/labels/LabelColumns.h"
#include "components/widgets/labels/SingleLabels.h"
#include "components/widgets/sequences/SequenceWidgets.h"
#include "components/widgets/sliders/Sliders.h"
#include "components/widgets/tabs/TabStrips.h"
#include "core/InputPort.h"
#include "core/OutputPort.h"
#include "core/Vandrel.h"
#include "tests/ui/TextWidgetTestSupport.h"
#include "tokens/BasicTokens.h"
#include "tokens/RangeSizeTokens.h"
#include "tokens/SequenceTokens.h"
#include "ui/StrConstant.h"
#include "ui/StrEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vn::testing {
namespace {

Ref<Token> text(const char* value) { return Ref<Token>(makeObj<TextTk>(Str(value)).get()); }

Ref<Token> texts(std::initializer_list<const char*> values)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* value : values)
        sequence->append(Str(value));
    return Ref<Token>(makeObj<TextSeqTk>(sequence).get());
}

std::string joined(const Ref<TextSequence>& sequence)
{
    std::string out;
    for (TextElt* element : sequence->elts)
        out += std::string(out.empty() ? "" : "|") + element->str.get().c_str();
    return out;
}

class ValueBeforeWindow : public UiWindowTest {
protected:
    void TearDown() override
    {
        for (const Ref<Processor>& processor : m_made)
            processor->disconnectAll();
        m_made.clear();
        m_hosts.clear();
        UiWindowTest::TearDown();
    }
    Ref<Processor> make(const char* type)
    {
        Ref<Processor> made = getVandrel()->createProcessor(Str(type), plat::WindowHandle());
        m_made.push_back(made);
        return made;
    }
    static void give(const Ref<Processor>& processor, const char* input, const Ref<Token>& token)
    {
        Ref<InputPort> port = processor->findInput(Str(input));
        ASSERT_TRUE(port) << input;
        port->receive(token);
    }
    // The processor's window, made now in a host of its own.
    void makeWindow(const Ref<Processor>& processor)
    {
        m_hosts.push_back(std::make_unique<HostWindow>(parent, plat::Rect{0, 0, 240, 60}));
        processor->createWindow(m_hosts.back()->handle(), nullptr);
        pump();
    }

    std::vector<Ref<Processor>> m_made;
    std::vector<std::unique_ptr<HostWindow>> m_hosts;
};

TEST_F(ValueBeforeWindow, EveryFamilyShowsWhatCameFirstOnceItsWindowIsMade)
{
    struct Case {
        const char* type;
        std::function<void(const Ref<Processor>&)> before;   // the values, with no window yet
        std::function<std::string(Processor&)> shown;         // what the window shows
        std::string expected;
    };
    auto editorText = [](Processor& processor) -> std::string {
        RichTextEditor* editor = nullptr;
        if (auto* display = dynamic_cast<StrDisplay*>(&processor))
            editor = display->getEditor();
        else if (auto* edit = dynamic_cast<StrEdit*>(&processor))
            editor = edit->getEditor();
        else if (auto* lines = dynamic_cast<MultiLineEditPro*>(&processor))
            editor = lines->getEditor();
        else if (auto* constant = dynamic_cast<StrConstant*>(&processor))
            editor = constant->getEditor();
        return editor ? editor->getText().c_str() : "<no window>";
    };
    auto buttonShown = [](Processor& processor) -> std::string {
        ButtonWind* window = dynamic_cast<ButtonProcessor&>(processor).getButtonWind();
        return window ? std::string(window->caption().c_str()) + (window->isPushed() ? " down" : " up") : "<none>";
    };
    const Case cases[] = {
        {"TextDisplay",
         [](const Ref<Processor>& p) {
             give(p, "val", text("early"));
             give(p, "val", text("Typography"));
         },
         editorText, "Typography"},
        {"IntegerDisplay", [](const Ref<Processor>& p) { give(p, "val", makeObj<IntTk>(42)); }, editorText, "42"},
        {"TextEdit", [](const Ref<Processor>& p) { give(p, "setVal", text("typed")); }, editorText, "typed"},
        {"TextConstant",
         [](const Ref<Processor>& p) { p->setProjectData(Ref<Obj>(makeObj<TextElt>(Str("kept")).get())); },
         editorText, "kept"},
        {"TextSeqDisplay", [](const Ref<Processor>& p) { give(p, "val", texts({"one", "two"})); }, editorText,
         "one\r\ntwo"},
        {"TextSeqEdit", [](const Ref<Processor>& p) { give(p, "setVal", texts({"a", "b"})); }, editorText, "a\r\nb"},
        {"Button",
         [](const Ref<Processor>& p) {
             give(p, "caption", text("Go"));
             give(p, "style", Ref<Token>(makeObj<ButtonStyleDefaultTk>().get()));
         },
         buttonShown,
         "Go up"},
        {"Toggle",
         [](const Ref<Processor>& p) {
             Ref<ButtonPD> pushed = makeObj<ButtonPD>();
             pushed->pushed = true;
             p->setProjectData(Ref<Obj>(pushed.get()));
             give(p, "caption", text("On"));
         },
         buttonShown,
         "On down"},
        {"Label", [](const Ref<Processor>& p) { give(p, "caption", text("Name")); },
         [](Processor& p) {
             LabelWind* window = dynamic_cast<CaptionLabel&>(p).labelWind();
             return window ? std::string(window->caption().c_str()) : "<none>";
         },
         "Name"},
        {"LabelsColumn", [](const Ref<Processor>& p) { give(p, "captions", texts({"x", "y"})); },
         [](Processor& p) {
             MultiLabelsWind* window = dynamic_cast<MultiLabels&>(p).labelsWind();
             return window && window->captions() ? joined(window->captions()) : "<none>";
         },
         "x|y"},
        {"HSlider",
         [](const Ref<Processor>& p) {
             give(p, "range", makeObj<RangeTk>(DRange{0.0, 10.0}));
             give(p, "setPos", makeObj<RealTk>(2.5f));
         },
         [](Processor& p) {
             ScrollBar* window = dynamic_cast<BaseSlider&>(p).getScrollBar();
             return window ? std::to_string(window->getPos()).substr(0, 4) : "<none>";
         },
         "0.25"},
        {"TabStrip", [](const Ref<Processor>& p) { give(p, "captions", texts({"First", "Second"})); },
         [](Processor& p) {
             TabStripWind* window = dynamic_cast<TabStripProcessor&>(p).getStripWindow();
             return window && window->getTexts() ? joined(window->getTexts()) : "<none>";
         },
         "First|Second"},
        {"TextSeqSelect",
         [](const Ref<Processor>& p) {
             give(p, "seq", texts({"p", "q"}));
             give(p, "setSel", text("q"));
         },
         [](Processor& p) {
             ListBoxWind* window = dynamic_cast<TextSeqSelector&>(p).listWindow();
             Str selected;
             return window && window->list().selectedText(selected) ? std::string(selected.c_str()) : "<none>";
         },
         "q"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.type);
        Ref<Processor> processor = make(each.type);
        ASSERT_TRUE(processor);
        each.before(processor);
        makeWindow(processor);
        EXPECT_EQ(each.shown(*processor), each.expected);
    }
}

TEST_F(ValueBeforeWindow, AStyleThatCameFirstFramesAndStylesTheNewWindow)
{
    Ref<Processor> display = make("TextDisplay");
    give(display, "style", Ref<Token>(editStyle("ClientEdge").get()));
    give(display, "val", text("framed"));
    makeWindow(display);
    RichTextEditor* editor = dynamic_cast<StrDisplay&>(*display).getEditor();
    ASSERT_NE(editor, nullptr);
    plat::Rect placed;
    ASSERT_TRUE(plat::windowPlacement(editor->handle(), placed));
    EXPECT_EQ(placed, (plat::Rect{3, 3, 237, 57})) << "inside the border of the style";
    EXPECT_FALSE(editor->font().isNull()) << "the style's font";
    EXPECT_STREQ(editor->getText().c_str(), "framed");
}

TEST_F(ValueBeforeWindow, ASequenceConstantRestoredBeforeItsWindowSendsItsLinesOnceTheWindowIsMade)
{
    // Its lines are read back from the window: nothing can be sent before, all is sent after.
    Ref<Processor> constant = make("TextSeqConst");
    constant->setProjectData(Ref<Obj>(makeObj<TextElt>(Str("one\r\ntwo")).get()));
    Ref<OutputPort> val = constant->findOutput(Str("val"));
    ASSERT_TRUE(val);
    EXPECT_FALSE(val->getCurrentToken());
    makeWindow(constant);
    auto* sent = dynamic_cast<TextSeqToken*>(val->getCurrentToken().get());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(joined(sent->value()), "one|two");
}

TEST_F(ValueBeforeWindow, WithTheWindowThereValuesShowAtOnce)
{
    Ref<Processor> display = make("TextDisplay");
    makeWindow(display);
    give(display, "val", text("now"));
    EXPECT_STREQ(dynamic_cast<StrDisplay&>(*display).getEditor()->getText().c_str(), "now");
}

} // namespace
} // namespace vn::testing
