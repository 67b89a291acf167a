// The picture processors' palette rows, every class made by name with its ports in order and
// its inputs' default tokens, the records of the lazy tokens that make nothing, and tokens of
// another class dropped at the picture inputs.
#include "PicturesTestSupport.h"

#include "components/PaletteGolden.h"
#include "tokens/TokenText.h"

#include <string>
#include <vector>

namespace {

using namespace pictures_test;

TEST(PicturesPalette, RowsInPaletteOrder)
{
    const component_test::GoldenRow golden[] = {
        {"Pictures", "ColorPicDisplay", "Color Picture Display"},
        {"Pictures", "MonoPicDisplay", "Monochrome Picture Display"},
        {"Readers <T>", "ColorPicReader", "File => (only 24 bits BMP yet)"},
        {"Pictures", "PictureRotate", "90 Degrees Rotation of a Color Picture"},
        {"Pictures", "MonoPicMixer", "Monochrome Pictures Mixer"},
        {"Pictures", "ColorPicMixer", "Color Pictures Mixer"},
        {"Pictures", "ColorPicFader", "Color Pictures Fader"},
        {"Pictures", "PicAverageColor", "Average Color of the Picture"},
        {"Pictures", "PicColorizer", "Colorize the Picture (single tint)"},
        {"Pictures", "PicBicolorizer", "Colorize the Picture (gradation of 2 tints)"},
        {"Pictures", "RGBSplitter", "Color Picture => Monochrome Pictures (R,G,B)"},
        {"Pictures", "YIQSplitter", "Color Picture => Monochrome Pictures (Y,I,Q)"},
        {"Pictures", "RGBMerger", "Monochrome Pictures (R,G,B) => Color Picture"},
        {"Pictures", "YIQMerger", "Monochrome Pictures (Y,I,Q) => Color Picture"},
        {"Pictures", "NegativePicture", "Negative Monochrome Picture"},
        {"Pictures", "MonoPicScaling", "Monochrome Picture Scaling"},
        {"Pictures", "PlainMonoPic", "Plain Monochrome Picture"},
        {"Pictures", "PlainColPic", "Plain Color Picture"},
        {"Pictures", "Rainbow", "Gradation of Colors"},
        {"Pictures", "MonoPicSize", "Extents of the Picture"},
        {"Pictures", "ColorPicSize", "Extents of the Picture"},
        {"Tools", "RegionsEdit", "Regions Editor"},
    };
    component_test::expectPaletteBlock(golden);
    // The colour picture reader stands first among the readers.
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    for (TypeRef* entry : palette->elts)
        if (entry->category() == Str("Readers <T>")) {
            EXPECT_EQ(entry->typeName(), Str("ColorPicReader"));
            break;
        }
}

TEST(PicturesPalette, LazyTokenRecordsMakeNothing)
{
    for (const char* name : {"RotatedPictureToken", "MixedMonoPicsToken", "SingleComponentPictureToken",
                             "TransformedMonoPicToken", "MergedRGBPicToken", "MergedYIQPicToken", "ScaledPicToken",
                             "NegativePicToken", "PlainMonoPicToken", "PlainColPicToken", "RainbowToken"}) {
        Type* type = findType(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->isConcrete()) << name;
        EXPECT_FALSE(createObjOfType(name)) << name;
        EXPECT_EQ(getVandrel()->findTokenType(Str(name))->typeName(), Str("UnknownToken")) << name;
    }
    for (const char* base : {"PictureMixer", "PicSize"})
        EXPECT_EQ(findType(base), nullptr) << base;
}

struct ClassPorts {
    const char* type;
    // "in NAME data TOKENTYPE DEFAULTCLASS [DEFAULT TEXT]", "in NAME event TOKENTYPE" and
    // "out NAME data|event TOKENTYPE".
    std::vector<std::string> ports;
};

std::string describeInput(InputPort& input)
{
    std::string line = std::string("in ") + input.getName().c_str() + (input.isDataFlow() ? " data " : " event ") +
                       input.getTokenType()->typeName().c_str();
    Ref<Token> token = input.getDefaultToken();
    if (token && input.isDataFlow()) {
        line += std::string(" ") + token->getType()->name();
        const std::string text = tokenToText(token).c_str();
        if (!text.empty())
            line += " " + text;
    }
    return line;
}

TEST(PicturesPalette, EveryClassWithItsPortsAndDefaults)
{
    const std::string colorPicIn = " data ColorPicToken ColorPicVarTk";
    const std::string monoPicIn = " data MonoPicToken NullMonoPicToken 0 x 0";
    const ClassPorts classes[] = {
        {"ColorPicDisplay", {"in picture" + colorPicIn}},
        {"MonoPicDisplay", {"in picture" + monoPicIn}},
        {"ColorPicReader", {"in fileName event TextToken", "out val event ColorPicToken"}},
        {"PictureRotate", {"in src" + colorPicIn, "out dest data ColorPicToken"}},
        {"MonoPicMixer",
         {"in ratio data RealToken RealVarTk 0.5", "in src1" + monoPicIn, "in src2" + monoPicIn, "out dest data MonoPicToken"}},
        {"ColorPicMixer",
         {"in ratio data RealToken RealVarTk 0.5", "in src1" + colorPicIn, "in src2" + colorPicIn, "out dest data ColorPicToken"}},
        {"ColorPicFader",
         {"in srcPic" + colorPicIn, "in srcCol data ColorToken ColorVarTk 255,255,255", "in ratio data RealToken RealVarTk 0.5",
          "out dest data ColorPicToken"}},
        {"PicAverageColor", {"in pic" + colorPicIn, "out col data ColorToken"}},
        {"PicColorizer",
         {"in monoPic" + monoPicIn, "in col data ColorToken ColorVarTk 255,255,255", "out colPic data ColorPicToken"}},
        {"PicBicolorizer",
         {"in monoPic" + monoPicIn, "in minCol data ColorToken ColorVarTk 0,0,0",
          "in maxCol data ColorToken ColorVarTk 255,255,255", "out colPic data ColorPicToken"}},
        {"RGBSplitter",
         {"in colorPic" + colorPicIn, "out R data MonoPicToken", "out G data MonoPicToken", "out B data MonoPicToken"}},
        {"YIQSplitter",
         {"in colorPic" + colorPicIn, "out Y data MonoPicToken", "out I data MonoPicToken", "out Q data MonoPicToken"}},
        {"RGBMerger", {"in R" + monoPicIn, "in G" + monoPicIn, "in B" + monoPicIn, "out colorPic data ColorPicToken"}},
        {"YIQMerger", {"in Y" + monoPicIn, "in I" + monoPicIn, "in Q" + monoPicIn, "out colorPic data ColorPicToken"}},
        {"NegativePicture", {"in src" + monoPicIn, "out dest data MonoPicToken"}},
        {"MonoPicScaling",
         {"in src" + monoPicIn, "in range data RangeToken RangeVarTk [ 0 ; 1 ]", "out dest data MonoPicToken"}},
        {"PlainMonoPic",
         {"in brightness data RealToken RealVarTk 0", "in size data SizeToken SizeVarTk 0 x 0", "out pic data MonoPicToken"}},
        {"PlainColPic",
         {"in col data ColorToken ColorVarTk 0,0,0", "in size data SizeToken SizeVarTk 0 x 0", "out pic data ColorPicToken"}},
        {"Rainbow",
         {"in fromCol data ColorToken ColorVarTk 0,0,0", "in toCol data ColorToken ColorVarTk 0,0,0",
          "in direction data RealToken RealVarTk 0", "in size data SizeToken SizeVarTk 0 x 0", "out pic data ColorPicToken"}},
        {"MonoPicSize", {"in pic" + monoPicIn, "out size data SizeToken"}},
        {"ColorPicSize", {"in pic" + colorPicIn, "out size data SizeToken"}},
        {"RegionsEdit",
         {"in picture" + colorPicIn, "in name data TextToken TextVarTk NoName", "in clear event StatelessToken",
          "in newRegion event StatelessToken", "in prevRegion event StatelessToken", "in nextRegion event StatelessToken",
          "in setVal event RegionsToken", "out val data RegionsToken"}},
    };
    for (const ClassPorts& each : classes) {
        component_test::ComponentNetwork network;
        Ref<Processor> processor = network.add(each.type);
        std::vector<std::string> found;
        for (InputPort* input : processor->inputs)
            found.push_back(describeInput(*input));
        for (OutputPort* output : processor->outputs) {
            found.push_back(std::string("out ") + output->getName().c_str() + (output->isDataFlow() ? " data " : " event ") +
                            output->getTokenType()->typeName().c_str());
            EXPECT_TRUE(output->isSharable()) << each.type;
        }
        EXPECT_EQ(found, each.ports) << each.type;
    }
}

// A picture of the other kind never reaches a handler: nothing is emitted.
TEST_F(PictureNetworkTest, TokensOfAnotherClassAreDropped)
{
    Ref<Token> colorPicture = token(gradientPicture(2, 2));
    Ref<Token> monoPicture = token(pictures_test::monoPicture(2, 2, {0.5f}));
    struct Case {
        const char* type;
        const char* input;
        Ref<Token> wrong;
    };
    const Case cases[] = {
        {"PictureRotate", "src", monoPicture},   {"NegativePicture", "src", colorPicture},
        {"RGBSplitter", "colorPic", monoPicture}, {"MonoPicSize", "pic", colorPicture},
        {"ColorPicSize", "pic", monoPicture},     {"PicColorizer", "monoPic", colorPicture},
        {"MonoPicMixer", "ratio", monoPicture},
    };
    for (const Case& each : cases) {
        Ref<Processor> processor = add(each.type, std::string(each.type) + ".");
        inject(processor, each.input, each.wrong);
    }
    EXPECT_TRUE(emitted->order.empty());
}

} // namespace
