// The palette rows of the conversion, colour, range and size processors (type name, category,
// description, in palette order, as one block) and the ports each makes, in order.
#include "ConversionTestSupport.h"

#include "components/PaletteGolden.h"
#include "core/Vandrel.h"

namespace conversion_test {
namespace {

using Row = component_test::GoldenRow;

const Row s_golden[] = {
    {"Colors", "ColorToText", "Color => Text"},
    {"Colors", "TextToColor", "Text => Color"},
    {"Colors", "ColorToInt", "Color => Integer"},
    {"Colors", "IntToColor", "Integer => Color"},
    {"Colors", "ColorDisplay", "Color Display"},
    {"Colors", "ColorEvDisplay", "Color Event Display (temporary)"},
    {"Colors", "ColorBox", "Color Box (temporary)"},
    {"Colors", "ColorConstant", "Color Constant"},
    {"Colors", "ColorMaker", "Color Maker"},
    {"Colors", "ColorEvSplit", "Color Event Splitter (temporary)"},
    {"Colors", "ColorDemux", "Color Demultiplexer (temporary)"},
    {"Colors", "ContrastedColor", "Contrasted Color"},
    {"Ranges", "RangeDisplay", "Range Display"},
    {"Ranges", "RangeEdit", "Range Editor"},
    {"Ranges", "RangeConstant", "Range Constant"},
    {"Ranges", "RangeToText", "Range => Text"},
    {"Ranges", "TextToRange", "Text => Range"},
    {"Ranges", "RangeMaker", "Range Maker"},
    {"Ranges", "RangeWidth", "Range Width"},
    {"Ranges", "RangeMiddle", "Range Middle Value"},
    {"Ranges", "RangeFit", "Range Fit In"},
    {"Ranges", "RangeOppositeVal", "Range Opposite Value"},
    {"Ranges", "RangeRelPos", "Range Relative Position"},
    {"Ranges", "RangeCheck", "Range Checker"},
    {"Sizes", "SizeDisplay", "Size Display"},
    {"Sizes", "SizeEdit", "Size Editor"},
    {"Sizes", "SizeConstant", "Size Constant"},
    {"Sizes", "SizeToText", "Size => Text"},
    {"Sizes", "TextToSize", "Text => Size"},
    {"Sizes", "SizeMaker", "Size Maker"},
    {"Converters / Basic", "BoolToInt", "Boolean => Integer"},
    {"Converters / Basic", "BoolToReal", "Boolean => Real"},
    {"Converters / Basic", "BoolToText", "Boolean => Text"},
    {"Converters / Basic", "IntToBool", "Integer => Boolean"},
    {"Converters / Basic", "IntToReal", "Integer => Real"},
    {"Converters / Basic", "IntToText", "Integer => Text"},
    {"Hexa", "HexaIntToText", "Integer => Text (hexadecimal)"},
    {"Converters / Basic", "RealToBool", "Real => Boolean"},
    {"Converters / Basic", "Round", "Round (nearest integer)"},
    {"Converters / Basic", "IntCeil", "Ceiling (smallest integer >= a)"},
    {"Converters / Basic", "IntFloor", "Floor (largest integer <= a)"},
    {"Converters / Basic", "RealToText", "Real => Text"},
    {"Converters / Basic", "TextToBool", "Text => Boolean"},
    {"Converters / Basic", "TextToInt", "Text => Integer"},
    {"Hexa", "HexaTextToInt", "Text (hexadecimal) => Integer"},
    {"Converters / Basic", "TextToReal", "Text => Real"},
    {"Converters / Spec", "IntSelector", "Select an Integer Value (in 0..9)"},
    {"Converters / Spec", "IntToBinary", "Integer => Binary Number (8 bits)"},
};

TEST(ConversionPalette, RowsInPaletteOrderAsOneBlock) { component_test::expectPaletteBlock(s_golden); }

using component_test::portsOf;

TEST(ConversionPalette, PortsInOrderWithTheirTokenTypesAndFlows)
{
    const std::vector<std::string> textInputs = {"in hintId:TextToken", "in look:WidgetLookToken",
                                                 "in style:EditStyleToken"};
    auto withTextInputs = [&](std::vector<std::string> own) {
        own.insert(own.begin(), textInputs.begin(), textInputs.end());
        return own;
    };
    struct Case {
        const char* type;
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {"ColorToText", {"in a:ColorToken", "out res:TextToken"}},
        {"TextToColor", {"in a:TextToken", "out res:ColorToken"}},
        {"ColorToInt", {"in a:ColorToken", "out res:IntegerToken"}},
        {"IntToColor", {"in a:IntegerToken", "out res:ColorToken"}},
        {"ColorDisplay", {"in col:ColorToken"}},
        {"ColorEvDisplay", {"in setCol:ColorToken (event)"}},
        {"ColorBox", {"in col:ColorToken", "out evCol:ColorToken (event)"}},
        {"ColorConstant", {"out val:ColorToken"}},
        {"ColorMaker", {"in r:RealToken", "in g:RealToken", "in b:RealToken", "out col:ColorToken"}},
        {"ColorEvSplit",
         {"in col:ColorToken (event)", "out r:RealToken (event)", "out g:RealToken (event)", "out b:RealToken (event)"}},
        {"ColorDemux",
         {"in col:ColorToken", "in sel:IntegerToken", "out col0:ColorToken", "out col1:ColorToken",
          "out col2:ColorToken", "out col3:ColorToken"}},
        {"ContrastedColor", {"in a:ColorToken", "out res:ColorToken"}},
        {"RangeDisplay", withTextInputs({"in val:RangeToken"})},
        {"RangeEdit", withTextInputs({"in setVal:RangeToken (event)", "out val:RangeToken"})},
        {"RangeConstant", {"out val:RangeToken"}},
        {"RangeToText", {"in a:RangeToken", "out res:TextToken"}},
        {"TextToRange", {"in a:TextToken", "out res:RangeToken"}},
        {"RangeMaker", {"in a:RealToken", "in b:RealToken", "out r:RangeToken"}},
        {"RangeWidth", {"in r:RangeToken", "out res:RealToken"}},
        {"RangeMiddle", {"in r:RangeToken", "out res:RealToken"}},
        {"RangeFit", {"in bounds:RangeToken", "in val:RealToken", "out res:RealToken"}},
        {"RangeOppositeVal", {"in bounds:RangeToken", "in val:RealToken", "out res:RealToken"}},
        {"RangeRelPos",
         {"in bounds:RangeToken", "in val:RealToken", "out left:BooleanToken", "out in:BooleanToken",
          "out right:BooleanToken"}},
        {"RangeCheck",
         {"in bounds:RangeToken", "in check:RealToken (event)", "out tooHigh:StatelessToken (event)",
          "out ok:StatelessToken (event)", "out tooLow:StatelessToken (event)"}},
        {"SizeDisplay", withTextInputs({"in val:SizeToken"})},
        {"SizeEdit", withTextInputs({"in setVal:SizeToken (event)", "out val:SizeToken"})},
        {"SizeConstant", {"out val:SizeToken"}},
        {"SizeToText", {"in a:SizeToken", "out res:TextToken"}},
        {"TextToSize", {"in a:TextToken", "out res:SizeToken"}},
        {"SizeMaker", {"in width:IntegerToken", "in height:IntegerToken", "out size:SizeToken"}},
        {"BoolToInt", {"in a:BooleanToken", "out res:IntegerToken"}},
        {"BoolToReal", {"in a:BooleanToken", "out res:RealToken"}},
        {"BoolToText", {"in a:BooleanToken", "out res:TextToken"}},
        {"IntToBool", {"in a:IntegerToken", "out res:BooleanToken"}},
        {"IntToReal", {"in a:IntegerToken", "out res:RealToken"}},
        {"IntToText", {"in a:IntegerToken", "out res:TextToken"}},
        {"HexaIntToText", {"in a:IntegerToken", "out res:TextToken"}},
        {"RealToBool", {"in a:RealToken", "out res:BooleanToken"}},
        {"Round", {"in a:RealToken", "out res:IntegerToken"}},
        {"IntCeil", {"in a:RealToken", "out res:IntegerToken"}},
        {"IntFloor", {"in a:RealToken", "out res:IntegerToken"}},
        {"RealToText", {"in a:RealToken", "out res:TextToken"}},
        {"TextToBool", {"in a:TextToken", "out res:BooleanToken"}},
        {"TextToInt", {"in a:TextToken", "out res:IntegerToken"}},
        {"HexaTextToInt", {"in a:TextToken", "out res:IntegerToken"}},
        {"TextToReal", {"in a:TextToken", "out res:RealToken"}},
        {"IntSelector",
         {"in s0:StatelessToken (event)", "in s1:StatelessToken (event)", "in s2:StatelessToken (event)",
          "in s3:StatelessToken (event)", "in s4:StatelessToken (event)", "in s5:StatelessToken (event)",
          "in s6:StatelessToken (event)", "in s7:StatelessToken (event)", "in s8:StatelessToken (event)",
          "in s9:StatelessToken (event)", "out num:IntegerToken"}},
        {"IntToBinary",
         {"in num:IntegerToken", "out b7:BooleanToken", "out b6:BooleanToken", "out b5:BooleanToken",
          "out b4:BooleanToken", "out b3:BooleanToken", "out b2:BooleanToken", "out b1:BooleanToken",
          "out b0:BooleanToken"}},
    };
    ASSERT_EQ(std::size(cases), std::size(s_golden));
    for (const Case& each : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << each.type;
        EXPECT_EQ(portsOf(*made), each.ports) << each.type;
        // Every input has its type's default token; only the looks and styles connect by themselves.
        for (InputPort* input : made->inputs) {
            EXPECT_TRUE(input->getDefaultToken()) << each.type << "." << input->getName().c_str();
            const std::string name = input->getName().c_str();
            EXPECT_EQ(input->isAutoConnecting(), name == "look" || name == "style") << each.type << "." << name;
        }
        made->disconnectAll();
    }
}

TEST(ConversionPalette, OnlyTheDisplaysAreWidgets)
{
    for (const Row& row : s_golden) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(row.type), plat::WindowHandle());
        const std::string type = row.type;
        const bool widget = type == "ColorDisplay" || type == "ColorEvDisplay" || type == "ColorBox" ||
                            type == "RangeDisplay" || type == "RangeEdit" || type == "SizeDisplay" || type == "SizeEdit";
        EXPECT_EQ(made->isWidget(), widget) << row.type;
        made->disconnectAll();
    }
}

} // namespace
} // namespace conversion_test
