// The palette rows of the style makers (one block, in palette order) and the ports each makes,
// with the default token of every input.
#include "StylesTestSupport.h"

#include "components/PaletteGolden.h"
#include "core/Vandrel.h"
#include "platform/gui/SystemColors.h"
#include "tokens/TokenText.h"

namespace styles_test {
namespace {

using Row = component_test::GoldenRow;

const Row s_golden[] = {
    {"UI Style", "LabelStyleMaker", "Style Maker (Labels)"},
    {"UI Style", "EditStyleMaker", "Style Maker (Text Based Editors and Displays)"},
    {"UI Style", "ButtonStyleMaker", "Style Maker (Buttons)"},
    {"UI Style", "ButtonStyleDetails", "Style Details (Buttons)"},
    {"UI Style", "TabStripStyleMaker", "Style Maker (Tab Strips)"},
    {"UI Style", "SliderStyleMaker", "Style Maker (Sliders)"},
    {"UI Style", "ListBoxStyleMaker", "Style Maker (ListBoxes)"},
    {"UI Style", "WidgetLookMaker", "Widget Look Maker"},
    {"UI Style", "BackgroundMaker", "Background Maker"},
    {"UI Style", "FloatingPos", "Floating Positioner"},
    {"UI Style", "SkinMaker", "Skin Maker"},
    {"UI Style", "SkinDetails", "Skin Details"},
    {"UI Style", "FontMaker", "Font Maker"},
    {"UI Style", "FrameMaker", "Frame (Border Style) Maker"},
    {"UI Style", "OpenFrameMaker", "Open Frame (Border Style) Maker"},
};

TEST(StylesPalette, RowsInPaletteOrderAsOneBlock) { component_test::expectPaletteBlock(s_golden); }

// Each port as "in NAME:TYPE = DEFAULT" (the default token's class and text) or "out NAME:TYPE".
std::vector<std::string> portsWithDefaults(Processor& processor)
{
    std::vector<std::string> lines = component_test::portsOf(processor);
    int index = 0;
    for (InputPort* input : processor.inputs) {
        Ref<Token> initial = input->getDefaultToken();
        lines[size_t(index++)] += initial ? std::string(" = ") + initial->getType()->name() + " " +
                                                tokenToText(initial).c_str()
                                          : std::string(" = none");
    }
    return lines;
}

TEST(StylesPalette, PortsInOrderWithTheirDefaults)
{
    plat::setSystemColor(plat::SystemColor::ButtonFace, plat::rgb(1, 2, 3));
    plat::setSystemColor(plat::SystemColor::ButtonText, plat::rgb(4, 5, 6));
    struct Case {
        const char* type;
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {"LabelStyleMaker",
         {"in border:BorderStyleToken = BorderStyleVarTk None", "in font:FontToken = FontVarTk Arial, 18",
          "in backCol:ColorToken = ColorVarTk 1,2,3", "in foreCol:ColorToken = ColorVarTk 4,5,6",
          "in altBackCol:ColorToken = ColorVarTk 4,5,6", "in altForeCol:ColorToken = ColorVarTk 1,2,3",
          "in autoSize:BooleanToken = BoolVarTk True", "in hPos:PositionerToken = PositionerVarTk Center",
          "in vPos:PositionerToken = PositionerVarTk Center", "out style:LabelStyleToken"}},
        {"EditStyleMaker",
         {"in border:BorderStyleToken = BorderStyleVarTk Frame", "in font:FontToken = FontVarTk Arial, 18",
          "in backCol:ColorToken = ColorVarTk 255,253,240", "in foreCol:ColorToken = ColorVarTk 0,0,0",
          "in autoSize:BooleanToken = BoolVarTk True", "in tabDist:IntegerToken = IntVarTk 3000",
          "out style:EditStyleToken"}},
        {"ButtonStyleMaker",
         {"in font:FontToken = FontVarTk Arial, 18", "in foreCol:ColorToken = ColorVarTk 0,0,0",
          "out style:ButtonStyleToken"}},
        {"ButtonStyleDetails",
         {"in style:ButtonStyleToken = ButtonStyleDefaultTk Default Button Style", "out font:FontToken",
          "out foreCol:ColorToken"}},
        {"TabStripStyleMaker",
         {"in font:FontToken = FontVarTk Arial, 18", "in textCol:ColorToken = ColorVarTk 0,0,0",
          "in magnify:IntegerToken = IntVarTk 2", "in bevel:IntegerToken = IntVarTk 2",
          "in justified:BooleanToken = BoolVarTk True", "out style:TabStripStyleToken"}},
        {"SliderStyleMaker",
         {"in border:BorderStyleToken = BorderStyleVarTk None", "in knobWidth:IntegerToken = IntVarTk 20",
          "out style:SliderStyleToken"}},
        {"ListBoxStyleMaker",
         {"in border:BorderStyleToken = BorderStyleVarTk Frame", "in font:FontToken = FontVarTk MS Sans Serif, 14",
          "out style:ListBoxStyleToken"}},
        {"WidgetLookMaker", {"in baseCol:ColorToken = ColorVarTk 192,192,192", "out look:WidgetLookToken"}},
        {"BackgroundMaker",
         {"in color:ColorToken = ColorVarTk 1,2,3", "in picture:ColorPicToken = ColorPicVarTk ",
          "in mapping:PicMappingToken = PicMappingVarTk Simple", "out background:BackgroundToken"}},
        {"FloatingPos", {"in ratio:RealToken = RealVarTk 0", "out pos:PositionerToken"}},
        {"SkinMaker",
         {"in buttonStyle:ButtonStyleToken = ButtonStyleDefaultTk Default Button Style",
          "in labelStyle:LabelStyleToken = LabelStyleDefaultTk Default Label Style",
          "in editStyle:EditStyleToken = EditStyleDefaultTk Default Edit Style",
          "in displayStyle:EditStyleToken = EditStyleDefaultTk Default Edit Style",
          "in listBoxStyle:ListBoxStyleToken = ListBoxStyleDefaultTk Default ListBox Style",
          "in sliderStyle:SliderStyleToken = SliderStyleDefaultTk Default Slider Style",
          "in tabStripStyle:TabStripStyleToken = TabStripStyleDefaultTk Default Tab Strip Style",
          "in backCol:ColorToken = ColorVarTk 0,0,0", "out skin:SkinToken"}},
        {"SkinDetails",
         {"in skin:SkinToken = SkinDefaultTk Default Skin", "out buttonStyle:ButtonStyleToken",
          "out labelStyle:LabelStyleToken", "out editStyle:EditStyleToken", "out displayStyle:EditStyleToken",
          "out listBoxStyle:ListBoxStyleToken", "out sliderStyle:SliderStyleToken",
          "out tabStripStyle:TabStripStyleToken", "out backCol:ColorToken"}},
        {"FontMaker",
         {"in faceName:TextToken = TextVarTk ", "in size:IntegerToken = IntVarTk 0",
          "in bold:BooleanToken = BoolVarTk False", "in italic:BooleanToken = BoolVarTk False",
          "in underline:BooleanToken = BoolVarTk False", "in strikeThrough:BooleanToken = BoolVarTk False",
          "out font:FontToken"}},
        {"FrameMaker",
         {"in col:ColorToken = ColorVarTk 0,0,0", "in width:IntegerToken = IntVarTk 1",
          "out border:BorderStyleToken"}},
        {"OpenFrameMaker", {"in openEdge:PlacementToken = PlacementVarTk Top", "out border:BorderStyleToken"}},
    };
    for (const Case& each : cases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(each.type), plat::WindowHandle());
        ASSERT_TRUE(made && !made->isDummy()) << each.type;
        EXPECT_EQ(portsWithDefaults(*made), each.ports) << each.type;
        for (InputPort* input : made->inputs)
            EXPECT_FALSE(input->isAutoConnecting()) << each.type << "." << input->getName().c_str();
        for (OutputPort* output : made->outputs)
            EXPECT_TRUE(output->isSharable()) << each.type << "." << output->getName().c_str();
    }
    plat::resetSystemColors();
}

} // namespace
} // namespace styles_test
