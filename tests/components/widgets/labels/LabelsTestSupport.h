// Shared by the label tests: label styles of known colours, a recorder of what the labels
// emit, pixels read back from the label windows, and a work-screen fixture whose controls are
// linked as the engine links them.
#pragma once

#include "components/widgets/labels/LabelColumns.h"
#include "components/widgets/labels/LivingLabels.h"
#include "components/widgets/labels/SingleLabels.h"
#include "tests/components/widgets/WidgetScreenFixture.h"
#include "tests/ui/UiWindowTestSupport.h"
#include "tokens/StyleOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace labels_test {

using namespace vn;
using Log = std::vector<std::string>;

inline constexpr Col24 kBack{200, 200, 200};
inline constexpr Col24 kFore{100, 0, 0};
inline constexpr Col24 kAltBack{0, 0, 90};
inline constexpr Col24 kAltFore{250, 250, 0};
// 30 % of kFore and 70 % of kBack.
inline constexpr Col24 kGreyedFore{170, 140, 140};

inline plat::Pixel pixelOf(const Col24& color) { return plat::rgbPixel(color.red, color.green, color.blue); }

inline Ref<IPositioner> positioner(const char* name)
{
    return refCast<IPositioner>(makePositionerSeq()->find(Str(name)));
}

struct StyleSpec {
    bool autoSize = false;
    const char* hPosit = "Center";
    const char* vPosit = "Center";
    const char* border = "None";
    int32_t fontSize = 16;
};

// A label style of the colours above, in bold Arial.
inline Ref<LabelStyleTk> labelStyle(const StyleSpec& spec = {})
{
    Ref<IBorderStyle> border = refCast<IBorderStyle>(makeBorderStyleSeq()->find(Str(spec.border)));
    Ref<IFontDef> font(makeObj<FontTk>(Str("Arial"), spec.fontSize, true).get());
    return makeObj<LabelStyleTk>(border, font, kBack, kFore, kAltBack, kAltFore, spec.autoSize,
                                 positioner(spec.hPosit), positioner(spec.vPosit));
}

// What the screen shows at a point of a window's client area.
using vn::testing::shownPixel;
inline plat::Pixel pixelAt(plat::WindowHandle window, plat::Point client) { return shownPixel(window, client); }

// How many pixels of the window's client area (or of a part of it) show the colour.
inline int countPixels(plat::WindowHandle window, const Col24& color, plat::Rect part = {})
{
    if (part.width() <= 0)
        plat::clientRect(window, part);
    int count = 0;
    for (int32_t y = part.top; y < part.bottom; ++y)
        for (int32_t x = part.left; x < part.right; ++x)
            count += pixelAt(window, {x, y}) == pixelOf(color);
    return count;
}

// Writes "select TEXT", "selRow N" and "click" in arrival order.
class LabelRecorder : public StdProcessor {
    VN_OBJ(LabelRecorder)
    VN_EV_INPUT(text);
    VN_EV_INPUT(row);
    VN_EV_INPUT(signal);

    LabelRecorder()
    {
        declareInput<&LabelRecorder::onText>(text, "TextToken");
        declareInput<&LabelRecorder::onRow>(row, "IntegerToken");
        declareInput<&LabelRecorder::onSignal>(signal, "StatelessToken");
    }
    void onText(Ref<TextToken> token) { log.push_back(std::string("select ") + token->value().c_str()); }
    void onRow(Ref<IntegerToken> token) { log.push_back("selRow " + std::to_string(token->value())); }
    void onSignal() { log.push_back("click"); }
    Log take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }
    Log log;
};

inline Ref<Token> text(const char* value) { return Ref<Token>(makeObj<TextTk>(Str(value)).get()); }
inline Ref<Token> integer(int32_t value) { return Ref<Token>(makeObj<IntTk>(value).get()); }
inline Ref<Token> boolean(bool value) { return Ref<Token>(makeObj<BoolTk>(value).get()); }

inline Ref<TextSequence> texts(const std::vector<const char*>& values)
{
    Ref<TextSequence> made = makeObj<TextSequence>();
    for (const char* value : values)
        made->append(Str(value));
    return made;
}

inline Ref<MapDico> dictionary(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Ref<MapDico> made = makeObj<MapDico>();
    for (auto [key, image] : pairs)
        made->add(Str(key), Str(image));
    return made;
}

// Labels on a page of 80 x 40 controls; the page is an edited work screen unless a test makes
// another one its screen.
class LabelsScreenTest : public vn::testing::WidgetScreenFixture {
protected:
    LabelsScreenTest() : WidgetScreenFixture(plat::Rect{10, 10, 90, 50}) {}
    void SetUp() override
    {
        WidgetScreenFixture::SetUp();
        recorder = makeObj<LabelRecorder>();
        helpers.push_back(recorder);
    }
    // A control of that palette type, linked: its unconnected inputs have their defaults.
    template <class P>
    Ref<P> placeLinked(const char* type)
    {
        Ref<ProcessorView> view = place(type);
        Ref<P> made = refCast<P>(view->getProcessor());
        EXPECT_TRUE(made) << type;
        if (made)
            made->feedDefaultTokens();
        return made;
    }
    static void send(const Ref<Processor>& to, const char* input, const Ref<Token>& token)
    {
        Ref<InputPort> in = to->findInput(Str(input));
        ASSERT_TRUE(in) << input;
        in->receive(token);
    }
    void record(const Ref<Processor>& from, const char* output, const char* input)
    {
        ASSERT_TRUE(vn::testing::wire(from->findOutput(Str(output)), recorder->findInput(Str(input)))) << output;
    }
    // A processor of that type in a control of its own on the page, not on the work screen:
    // nothing links it.
    template <class P>
    Ref<P> unlinked(const char* type)
    {
        Ref<P> made = refCast<P>(getVandrel()->createProcessor(Str(type), plat::WindowHandle()));
        EXPECT_TRUE(made) << type;
        helpers.push_back(Ref<Processor>(made.get()));
        hosts.push_back(std::make_unique<vn::testing::HostWindow>(screen, plat::Rect{100, 10, 180, 50}));
        if (made)
            made->createWindow(hosts.back()->handle(), nullptr);
        return made;
    }
    // A left press in the window, as the mouse gives it.
    void press(plat::WindowHandle window, plat::Point point)
    {
        plat::sendMessage(window, plat::wm::leftButtonDown, 0, plat::pointToLParam(point));
    }

    Ref<LabelRecorder> recorder;
};

// The same on a page that is not being edited, the only page there is.
class RunScreenTest : public LabelsScreenTest {
protected:
    void SetUp() override
    {
        LabelsScreenTest::SetUp();
        plat::destroyWindow(screen);
        screen = page(false);
    }
};

} // namespace labels_test
