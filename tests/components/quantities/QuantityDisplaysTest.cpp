// The quantity displays on a headless work screen: the texts they show for what arrives and
// for their defaults, the measure in the unit last received with the system's "%g" form, the
// values that cannot be shown (no unit, NaN, infinities), and the pixels of a shown measure.
#include "components/quantities/QuantityDisplays.h"

#include "core/Exceptions.h"
#include "platform/gui/Paint.h"
#include "tests/components/widgets/WidgetScreenFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vn::testing {
namespace {

class QuantityDisplaysTest : public WidgetScreenFixture {
protected:
    QuantityDisplaysTest() : WidgetScreenFixture(plat::Rect{10, 10, 170, 40}) {}

    Ref<Processor> placed(const char* type)
    {
        Ref<ProcessorView> view = place(type);
        m_displays.push_back(view);
        return refCast<Processor>(view->getProcessor());
    }
    static std::string shown(const Ref<Processor>& processor)
    {
        auto* display = dynamic_cast<StrDisplay*>(processor.get());
        if (!display || !display->getEditor())
            return "<no window>";
        return display->getEditor()->getText().c_str();
    }
    static void give(const Ref<Processor>& processor, const char* input, const Ref<Token>& token)
    {
        processor->findInput(Str(input))->receive(token);
    }
    static Ref<Token> unit(const char* name) { return makeObj<UnitTk>(UnitPool::instance()->findUnit(Str(name))); }
    static Ref<Token> real(float value) { return makeObj<RealTk>(value); }
    // Every pixel of the host window of a display.
    std::vector<plat::Pixel> pixels(const Ref<Processor>& processor)
    {
        pump();
        refCast<StrDisplay>(processor)->refresh();
        pump();
        plat::WindowHandle host = refCast<StrDisplay>(processor)->getHostWindow();
        plat::Rect client;
        EXPECT_TRUE(plat::clientRect(host, client));
        std::vector<plat::Pixel> out;
        for (int32_t y = 0; y < client.bottom; ++y)
            for (int32_t x = 0; x < client.right; ++x)
                out.push_back(plat::windowPixel(host, {x, y}));
        return out;
    }

private:
    std::vector<Ref<ProcessorView>> m_displays;
};

TEST_F(QuantityDisplaysTest, UnitAndQuantityDisplaysShowNamesWithDefaultsAtLinkTime)
{
    Ref<Processor> unitDisplay = placed("UnitDisplay");
    Ref<Processor> quantityDisplay = placed("QuantityDisplay");
    // Placed from the palette, they show their default tokens.
    EXPECT_EQ(shown(unitDisplay), "neutral []");
    EXPECT_EQ(shown(quantityDisplay), "pure number");

    const std::pair<const char*, std::string> units[] = {
        {"kilometer", "kilometer [km]"},
        {"degree Celsius", "degree Celsius [\xB0" "C]"},
        {"newton meter", "newton meter [N*m]"},
        {"1000 psi", "1000 PSI [PSI*1000]"},
    };
    for (const auto& [name, expected] : units) {
        give(unitDisplay, "val", unit(name));
        EXPECT_EQ(shown(unitDisplay), expected);
    }
    give(quantityDisplay, "val", makeObj<QuantityTk>(UnitPool::instance()->findQuantity(Str("POWER"))));
    EXPECT_EQ(shown(quantityDisplay), "power");

    // A token carrying nothing raises and leaves the text; one of another kind is dropped.
    EXPECT_THROW(give(unitDisplay, "val", makeObj<UnitTk>()), ConcreteUndefinedExcep);
    EXPECT_THROW(give(quantityDisplay, "val", makeObj<QuantityTk>()), ConcreteUndefinedExcep);
    give(unitDisplay, "val", makeObj<QuantityTk>(UnitPool::instance()->findQuantity(Str("length"))));
    EXPECT_EQ(shown(unitDisplay), "1000 PSI [PSI*1000]");
    EXPECT_EQ(shown(quantityDisplay), "power");
}

TEST_F(QuantityDisplaysTest, MeasureShowsTheLastValueInTheLastUnit)
{
    Ref<MeasureDisplay> measure = refCast<MeasureDisplay>(placed("MeasureDisplay"));
    ASSERT_TRUE(measure);
    // Placed from the palette, it shows its defaults. Without a unit a value is kept, not
    // shown; the next unit shows it.
    EXPECT_EQ(shown(measure), "0 ");
    give(measure, "unit", makeObj<UnitTk>());
    give(measure, "val", real(1500));
    EXPECT_EQ(shown(measure), "0 ");
    EXPECT_EQ(measure->value.get(), 1500.0);

    struct Step {
        const char* input;
        Ref<Token> token;
        std::string expected;
    } steps[] = {
        {"unit", unit("kilometer"), "1.5 km"},
        {"unit", unit("millimeter"), "1.5e+006 mm"},
        {"unit", unit("meter"), "1500 m"},
        // A unit of another quantity is not refused: only its transform is applied.
        {"unit", unit("degree Celsius"), "1226.85 \xB0" "C"},
        {"val", real(300), "26.85 \xB0" "C"},
        {"unit", unit("degree Fahrenheit"), "80.33 \xB0" "F"},
        {"val", real(0), "-459.67 \xB0" "F"},
        {"unit", unit("neutral"), "0 "},
        {"val", real(2), "2 "},
        {"unit", unit("millimeter"), "2000 mm"},
        {"val", real(0.1f), "100 mm"},
        {"unit", unit("inch"), "3.93701 inch"},
        {"unit", unit("inch"), "3.93701 inch"},   // the same unit again shows again
        {"val", real(1e-7f), "3.93701e-006 inch"},
        {"val", real(std::numeric_limits<float>::infinity()), "1.#INF inch"},
        {"unit", unit("degree Celsius"), "1.#INF \xB0" "C"},
        {"val", real(-std::numeric_limits<float>::infinity()), "-1.#INF \xB0" "C"},
        {"val", real(std::numeric_limits<float>::quiet_NaN()), "1.#QNAN \xB0" "C"},
        {"unit", unit("pitch per 400 inch second"), "1.#QNAN p/400*inch*s"},
    };
    for (const Step& step : steps) {
        give(measure, step.input, step.token);
        EXPECT_EQ(shown(measure), step.expected);
    }
    // The value travels as a 32-bit real and is held widened.
    give(measure, "val", real(0.1f));
    EXPECT_EQ(measure->value.get(), double(0.1f));
    EXPECT_EQ(measure->value.toText(), Str("0.10000000149"));
    EXPECT_STREQ(measure->value.typeName().c_str(), "double");

    // A unit token carrying none empties the unit: the text stays and later values are not shown.
    give(measure, "unit", unit("kilometer"));
    EXPECT_EQ(shown(measure), "0.0001 km");
    give(measure, "unit", makeObj<UnitTk>());
    EXPECT_FALSE(measure->curUnit);
    give(measure, "val", real(42));
    EXPECT_EQ(shown(measure), "0.0001 km");
    EXPECT_EQ(measure->value.get(), 42.0);
    give(measure, "unit", unit("centimeter"));
    EXPECT_EQ(shown(measure), "4200 cm");
    // A unit that was never given a transform raises when the measure is shown.
    EXPECT_THROW(give(measure, "unit", makeObj<UnitTk>(refCast<IUnit>(createObjOfType("LinAltUnit")))), ConcreteUndefinedExcep);
    EXPECT_EQ(shown(measure), "4200 cm");
}

TEST_F(QuantityDisplaysTest, MeasurePixelsAreThoseOfItsTextIncludingTheDegreeSign)
{
    Ref<Processor> measure = placed("MeasureDisplay");
    Ref<Processor> text = placed("TextDisplay");
    // Side by side, so that neither covers the other.
    plat::moveWindow(refCast<StrDisplay>(text)->getHostWindow(), plat::Rect{10, 60, 170, 90});
    give(measure, "unit", unit("degree Celsius"));
    give(measure, "val", real(300));
    const std::vector<plat::Pixel> shownMeasure = pixels(measure);

    give(text, "val", makeObj<TextTk>(Str("26.85 \xB0" "C")));
    EXPECT_EQ(pixels(text), shownMeasure);
    give(text, "val", makeObj<TextTk>(Str("26.85 C")));
    EXPECT_NE(pixels(text), shownMeasure);
    give(text, "val", makeObj<TextTk>(Str("")));
    EXPECT_NE(pixels(text), shownMeasure);
}

} // namespace
} // namespace vn::testing
