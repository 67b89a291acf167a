// The palette rows of the universe processors and of the panoramic pictures, every class made
// by name with its ports in order and the default tokens of its inputs.
#include "Scene3dTestSupport.h"

#include "components/PaletteGolden.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace scene3d_test;

TEST(ScenePalette, TovekRowsInPaletteOrder)
{
    const component_test::GoldenRow golden[] = {
        {"Tovek", "TovekView", "Tovek View"},
        {"Tovek", "TovekReader", "Tovek Files Reader"},
        {"Tovek", "TovekWriter", "Tovek Files Writer"},
        {"Tovek", "TovekMan", "Tovek Manager"},
        {"Tovek", "TovekObjList", "Tovek Universe : List of Objects"},
        {"Tovek", "TovekObjList2", "Tovek Object : parents & children"},
        {"Tovek", "TovekObjName", "Tovek Object Name"},
        {"Tovek", "TovekImportCfg", "Tovek Importers Configuration"},
        {"Tovek", "TovekObjSel", "Tovek Object Selector"},
        {"Tovek", "TovekDefaultUni", "Tovek Default Universe"},
        {"Tovek", "TovekMergeUni", "Tovek Merge Universes"},
    };
    component_test::expectPaletteBlock(golden);
}

TEST(ScenePalette, PanoramicRowsInPaletteOrder)
{
    const component_test::GoldenRow golden[] = {
        {"Readers <T>", "PanPicReader", "File =>"},
        {"Panoramic Pictures", "NullPanPicMaker", "Null PanPic Maker"},
        {"Panoramic Pictures", "PanPicDisplay", "Panoramic Picture Display"},
        {"Debug", "DebugLog", "Debug Log"},
        {"Panoramic Pictures", "AttitudeMaker", "Attitude Maker"},
        {"Panoramic Pictures", "AttitudeBench", "Attitude Maker"},
        {"Holders  <T>", "PanPicHolder", "Event => Data (Coupler)"},
    };
    component_test::expectPaletteBlock(golden);
    // The reader and the holder stand last in their generic categories.
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    std::map<std::string, std::string> lastOf;
    for (TypeRef* entry : palette->elts)
        lastOf[entry->category().c_str()] = entry->typeName().c_str();
    EXPECT_EQ(lastOf["Readers <T>"], "PanPicReader");
    EXPECT_EQ(lastOf["Holders  <T>"], "PanPicHolder");
}

struct ClassPorts {
    const char* type;
    std::vector<std::string> ports;      // component_test::portsOf
    std::vector<std::string> defaults;   // per input: its default token's class and value text, or "none"
};

std::vector<std::string> defaultsOf(Processor& processor)
{
    std::vector<std::string> out;
    for (InputPort* input : processor.inputs) {
        Ref<Token> token = input->getDefaultToken();
        std::string line = token ? token->getType()->name() : "none";
        if (auto* readable = dynamic_cast<IReadableProperty*>(token.get()); readable && !readable->getText().isEmpty())
            line += std::string(" ") + readable->getText().c_str();
        out.push_back(line);
    }
    return out;
}

TEST(ScenePalette, EveryClassWithItsPortsAndDefaults)
{
    const ClassPorts classes[] = {
        {"TovekReader",
         {"in fileName:TextToken (event)", "out val:UniverseToken (event)", "out curFileName:TextToken"},
         {"TextVarTk"}},
        {"TovekWriter", {"in val:UniverseToken", "in fileName:TextToken (event)"}, {"NullUni", "TextVarTk"}},
        {"TovekMan", {"in setTexturesPath:TextToken (event)"}, {"TextVarTk"}},
        {"TovekObjList",
         {"in model:UniverseToken", "in main:StatelessToken (event)", "in basic:StatelessToken (event)",
          "in all:StatelessToken (event)", "out objNames:TextSeqToken (event)"},
         {"NullUni", "StatelessToken", "StatelessToken", "StatelessToken"}},
        {"TovekObjList2",
         {"in obj:ObjectToken", "in super:StatelessToken (event)", "in sub:StatelessToken (event)",
          "out objNames:TextSeqToken (event)"},
         {"NullObj", "StatelessToken", "StatelessToken"}},
        {"TovekObjName", {"in obj:ObjectToken", "out objName:TextToken"}, {"NullObj"}},
        {"TovekImportCfg",
         {"in twoSidedFaces:BooleanToken", "in autoSmoothing:BooleanToken", "in smoothingAngle:RealToken"},
         {"BoolVarTk False", "BoolVarTk False", "RealVarTk 0"}},
        {"TovekObjSel", {"in model:UniverseToken", "in objName:TextToken", "out obj:ObjectToken"},
         {"NullUni", "TextVarTk"}},
        {"TovekDefaultUni", {"in generate:StatelessToken (event)", "out model:UniverseToken (event)"}, {"StatelessToken"}},
        {"TovekMergeUni",
         {"in model:UniverseToken", "in add:UniverseToken (event)", "out done:StatelessToken (event)"},
         {"none", "none"}},
        {"PanPicReader", {"in fileName:TextToken (event)", "out val:PanPicToken (event)"}, {"TextVarTk"}},
        {"NullPanPicMaker", {"in send:StatelessToken (event)", "out panPic:PanPicToken (event)"}, {"StatelessToken"}},
        {"PanPicDisplay", {"in panPic:PanPicToken", "in attitude:AttitudeToken", "in testVal:IntegerToken"},
         {"NullPanPic Null Panoramic Picture", "AttitudeVarTk 0,0,0", "IntVarTk 0"}},
        {"DebugLog", {"in clear:StatelessToken (event)", "in dump:StatelessToken (event)", "out time:RealToken"},
         {"StatelessToken", "StatelessToken"}},
        {"AttitudeMaker",
         {"in azimuth:RealToken", "in elevation:RealToken", "in tilt:RealToken", "out attitude:AttitudeToken"},
         {"none", "none", "none"}},
        {"AttitudeBench",
         {"in start:StatelessToken (event)", "out attitude:AttitudeToken", "out msg:TextToken"},
         {"StatelessToken"}},
        {"PanPicHolder", {"in set:PanPicToken (event)", "out val:PanPicToken"}, {"NullPanPic Null Panoramic Picture"}},
    };
    for (const ClassPorts& each : classes) {
        component_test::ComponentNetwork network;
        Ref<Processor> processor = network.add(each.type);
        EXPECT_EQ(component_test::portsOf(*processor), each.ports) << each.type;
        EXPECT_EQ(defaultsOf(*processor), each.defaults) << each.type;
        for (OutputPort* output : processor->outputs)
            EXPECT_TRUE(output->isSharable()) << each.type << " " << output->getName().c_str();
    }
}

} // namespace
