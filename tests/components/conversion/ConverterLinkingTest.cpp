// What the converters send when their network is linked: the conversion of the default value of
// an unconnected `a`, nothing before; and, on a page saved and loaded again, the conversion of
// the input value stored in place of the default.
#include "ConversionTestSupport.h"

#include "tests/components/widgets/WidgetScreenFixture.h"

namespace conversion_test {
namespace {

using ide_test::processorOf;

using ConverterLinkingTest = ConversionNetworkTest;

TEST_F(ConverterLinkingTest, UnconnectedConvertersSendTheirDefaultsConversionOnceAtLinking)
{
    struct Case {
        const char* type;
        const char* result;
    };
    const Case cases[] = {
        {"ColorToText", "0,0,0"},   {"TextToColor", "0,0,0"},      {"ColorToInt", "0"},        {"IntToColor", "0,0,0"},
        {"RangeToText", "[ 0 ; 1 ]"}, {"TextToRange", "[ 0 ; 0 ]"}, {"SizeToText", "0 x 0"},    {"TextToSize", "0 x 0"},
        {"BoolToInt", "0"},         {"BoolToReal", "0"},           {"BoolToText", "False"},    {"IntToBool", "False"},
        {"IntToReal", "0"},         {"IntToText", "0"},            {"HexaIntToText", "0"},     {"RealToBool", "False"},
        {"Round", "0"},             {"IntCeil", "0"},              {"IntFloor", "0"},          {"RealToText", "0"},
        {"TextToBool", "False"},    {"TextToInt", "0"},            {"HexaTextToInt", "0"},     {"TextToReal", "0"},
    };
    std::vector<std::string> expected;
    for (const Case& each : cases) {
        watch(add(each.type), "res", each.type);
        expected.push_back(std::string(each.type) + " " + each.result);
    }
    EXPECT_TRUE(take().empty()) << "nothing before linking";
    link();
    EXPECT_EQ(take(), expected);
}

// --- on a page -------------------------------------------------------------------------------------

class StoredInputTest : public vn::testing::WidgetScreenFixture {
protected:
    StoredInputTest() : WidgetScreenFixture(plat::Rect{10, 10, 90, 50}) {}
};

TEST_F(StoredInputTest, AStoredInputValueReplacesTheDefaultAtLinking)
{
    struct Case {
        const char* type;
        const char* input;
        const char* stored;   // the input value as the designer typed it
        const char* output;
        const char* sent;
    };
    const Case cases[] = {
        {"BoolToInt", "a", "True", "res", "1"},
        {"Round", "a", "2.5", "res", "3"},
        {"TextToColor", "a", "255,128,0", "res", "255,128,0"},
        {"IntToColor", "a", "65280", "res", "0,255,0"},
        {"RangeToText", "a", "[ 5 ; -1.5 ]", "res", "[ -1.5 ; 5 ]"},
        {"TextToSize", "a", "640x480", "res", "640 x 480"},
        {"IntToBinary", "num", "4", "b2", "True"},
        {"SizeMaker", "height", "20000", "size", "0 x 10000"},
        {"RangeMaker", "b", "-2", "r", "[ -2 ; 0 ]"},
    };
    Log log;
    for (const Case& each : cases) {
        log.clear();
        Ref<ProcessorView> placed = place(each.type);
        Ref<InputPort> input = processorOf(placed)->findInput(Str(each.input));
        input->setDefaultToken(tokenFromText(input->tokenType.get(), Str(each.stored)));
        const Str presentation = placed->buildPresentationData();
        const Str stored = placed->buildStoredData();

        Ref<ProcessorView> loaded = place(nullptr, &presentation, &stored);
        helpers.push_back(probeOutput(processorOf(loaded), each.output, log));
        m_manager->onIdle();   // the link stages of the page's new views
        ASSERT_FALSE(log.empty()) << each.type;
        EXPECT_EQ(log.back().text, each.sent) << each.type;
    }
}

} // namespace
} // namespace conversion_test
