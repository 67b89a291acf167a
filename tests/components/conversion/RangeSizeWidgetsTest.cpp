// The range and size displays, editors and constants on a page: what the displays show, what
// typing in an editor sends, setVal, and texts kept and restored with the page.
#include "ConversionTestSupport.h"

#include "components/conversion/RangeText.h"
#include "components/conversion/SizeProcessors.h"
#include "platform/gui/controls/ControlMessages.h"
#include "tests/components/widgets/WidgetScreenFixture.h"

#include <string_view>

namespace conversion_test {
namespace {

using ide_test::processorOf;

class RangeSizeWidgetsTest : public vn::testing::WidgetScreenFixture {
protected:
    RangeSizeWidgetsTest() : WidgetScreenFixture(plat::Rect{10, 10, 210, 40}) {}
    void watch(const Ref<Processor>& from, const char* output) { helpers.push_back(probeOutput(from, output, log)); }
    std::vector<std::string> texts() { return textsOf(log); }
    static std::string shown(const Ref<ProcessorView>& view)
    {
        if (auto* display = dynamic_cast<StrDisplay*>(view->getProcessor().get()))
            return display->getEditor()->getText().c_str();
        if (auto* edit = dynamic_cast<StrEdit*>(view->getProcessor().get()))
            return edit->getEditor()->getText().c_str();
        return dynamic_cast<StrConstant*>(view->getProcessor().get())->getEditor()->getText().c_str();
    }
    // Digits, blanks, points, minus signs and lower-case letters as the keyboard types them.
    static void typeText(std::string_view text)
    {
        for (char c : text)
            plat::pressKey(c == ' ' ? plat::vk::space : c == '.' ? plat::vk::period : c == '-' ? plat::vk::minus
                           : c >= 'a' ? uint8_t(plat::vk::letterA + (c - 'a')) : uint8_t(c));
    }
    static void replaceText(const Ref<ProcessorView>& view, const char* text)
    {
        auto* edit = dynamic_cast<StrEdit*>(view->getProcessor().get());
        plat::sendMessage(edit->getEditor()->handle(), plat::wm::setText, 0, plat::LParam(text));
    }

    Log log;
};

TEST_F(RangeSizeWidgetsTest, DisplaysShowTheDefaultAtLinkingThenEveryValue)
{
    Ref<ProcessorView> ranges = place("RangeDisplay");
    Ref<ProcessorView> sizes = place("SizeDisplay");
    // Placed from the palette, their unconnected inputs got their defaults.
    EXPECT_EQ(shown(ranges), "[ 0 ; 1 ]");
    EXPECT_EQ(shown(sizes), "0 x 0");
    struct Case {
        const char* type;
        Ref<Token> value;
        const char* text;
    };
    const Case cases[] = {
        {"RangeDisplay", range(0.1, 123456789.0), "[ 0.1 ; 1.23457e+008 ]"},
        {"RangeDisplay", range(-2.5, -2.5), "[ -2.5 ; -2.5 ]"},
        {"SizeDisplay", size(640, 480), "640 x 480"},
        {"SizeDisplay", size(-5, 20000), "-5 x 20000"},   // shown as it comes
    };
    for (const Case& each : cases) {
        const Ref<ProcessorView>& view = std::string(each.type) == "RangeDisplay" ? ranges : sizes;
        processorOf(view)->findInput(Str("val"))->receive(each.value);
        EXPECT_EQ(shown(view), each.text);
    }
    EXPECT_EQ(refCast<RangeDisplay>(ranges->getProcessor())->last(), (DRange{-2.5, -2.5}));
    // Nothing of the value is stored with a display.
    const Str presentation = sizes->buildPresentationData();
    const Str stored = sizes->buildStoredData();
    EXPECT_EQ(shown(place(nullptr, &presentation, &stored)), "");
}

TEST_F(RangeSizeWidgetsTest, EditorsSendEveryTypedTextAsItReads)
{
    struct Case {
        const char* type;
        const char* keys;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"RangeEdit", "5 1", {"[ 5 ; 5 ]", "[ 5 ; 5 ]", "[ 1 ; 5 ]"}},
        {"RangeEdit", "-.5", {"[ 0 ; 0 ]", "[ 0 ; 0 ]", "[ -0.5 ; -0.5 ]"}},
        {"SizeEdit", "64x48", {"6 x 6", "64 x 64", "64 x 64", "64 x 4", "64 x 48"}},
        {"SizeEdit", "x9", {"0 x 0", "0 x 9"}},
    };
    for (const Case& each : cases) {
        Ref<ProcessorView> view = place(each.type);
        Ref<StrEdit> edit = refCast<StrEdit>(view->getProcessor());
        watch(edit, "val");
        stateMan.startTracking();
        ASSERT_TRUE(edit->setFocus());
        typeText(each.keys);
        pump();
        EXPECT_EQ(texts(), each.sent) << each.type << " '" << each.keys << "'";
        EXPECT_EQ(shown(view), each.keys) << "the text stays as typed";
        EXPECT_TRUE(stateMan.modified);
    }
}

TEST_F(RangeSizeWidgetsTest, SetValShowsTheValuesTextWhichSendsOnlyWhenTheTextChanges)
{
    Ref<ProcessorView> view = place("RangeEdit");
    Ref<RangeEdit> edit = refCast<RangeEdit>(view->getProcessor());
    watch(edit, "val");
    replaceText(view, "[ 2 ; 3 ]");
    EXPECT_EQ(texts(), std::vector<std::string>{"[ 2 ; 3 ]"});
    edit->setVal->receive(range(2.0, 3.0));
    EXPECT_EQ(shown(view), "[ 2 ; 3 ]");
    EXPECT_TRUE(texts().empty()) << "the same text is left alone";
    edit->setVal->receive(range(-1.0, 0.5));
    EXPECT_EQ(shown(view), "[ -1 ; 0.5 ]");
    EXPECT_EQ(texts(), std::vector<std::string>{"[ -1 ; 0.5 ]"});
    EXPECT_EQ(edit->tokenToText(size(1, 2)), Str()) << "a token of another kind has no text";

    Ref<ProcessorView> sizeView = place("SizeEdit");
    Ref<SizeEdit> sizeEdit = refCast<SizeEdit>(sizeView->getProcessor());
    replaceText(sizeView, "640 x 480");
    sizeEdit->setVal->receive(size(640, 480));
    EXPECT_EQ(shown(sizeView), "640 x 480");
    sizeEdit->setVal->receive(size(3, 4));
    EXPECT_EQ(shown(sizeView), "3 x 4");
}

TEST_F(RangeSizeWidgetsTest, EditorsAndConstantsKeepTheirTextAndSendItOnceWhenRestored)
{
    struct Case {
        const char* type;
        const char* text;
        const char* sent;
    };
    const Case cases[] = {
        {"RangeEdit", "[ 5 ; 1 ]", "[ 1 ; 5 ]"},
        {"RangeConstant", "from 3 to -3", "[ -3 ; 3 ]"},
        {"SizeEdit", "800,600 px", "800 x 600"},
        {"SizeConstant", " 12", "0 x 12"},
    };
    for (const Case& each : cases) {
        Ref<ProcessorView> view = place(each.type);
        Ref<Processor> processor = processorOf(view);
        processor->setProjectData(makeObj<TextElt>(Str(each.text)));
        const Str presentation = view->buildPresentationData();
        const Str stored = view->buildStoredData();

        Ref<ProcessorView> loaded = place(nullptr, &presentation, &stored);
        EXPECT_EQ(shown(loaded), each.text) << each.type;
        watch(processorOf(loaded), "val");   // the token sent at load reaches a later connection
        m_manager->onIdle();
        EXPECT_EQ(texts(), std::vector<std::string>{each.sent}) << each.type;
    }
}

TEST_F(RangeSizeWidgetsTest, ANewConstantSendsNothingUntilEdited)
{
    for (const char* type : {"RangeConstant", "SizeConstant"}) {
        Ref<ProcessorView> view = place(type);
        Ref<StrConstant> constant = refCast<StrConstant>(view->getProcessor());
        watch(constant, "val");
        m_manager->onIdle();
        EXPECT_TRUE(texts().empty()) << type;
        constant->getEditor()->setText(Str("2 9"));   // the editor reports the change
        constant->textEdited();
        EXPECT_EQ(texts().size(), 2u) << "every edit sends, also the same value";
    }
}

} // namespace
} // namespace conversion_test
