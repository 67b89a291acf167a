// The palette rows of the system and project processors (category, type name, description and
// limits, in palette order, as one block) and the ports each makes, in order.
#include "SystemTestSupport.h"

#include "components/PaletteGolden.h"
#include "core/Vandrel.h"

#include <map>

namespace system_test {
namespace {

using Row = component_test::GoldenRow;

const char* const s_regIntQuery = "Retrieves an Integer Value from the System Registry (default root = HKEY_LOCAL_MACHINE)";
const char* const s_regIntSet = "Set an Integer Value in the System Registry (default root = HKEY_LOCAL_MACHINE)";
const char* const s_regTextQuery = "Retrieves a Text Value from the System Registry (default root = HKEY_LOCAL_MACHINE)";
const char* const s_regTextSet = "Set a Text Value in the System Registry (default root = HKEY_LOCAL_MACHINE)";

const Row s_golden[] = {
    {"Message Boxes", "DisplayMessage", "Message Box"},
    {"Message Boxes", "DisplayInfo", "Message Box (information)"},
    {"Message Boxes", "DisplayWarning", "Message Box (warning)"},
    {"Message Boxes", "DisplayError", "Message Box (error)"},
    {"Message Boxes", "DisplayQuestion", "Message Box (question)"},
    {"Dialogs", "OpenDialog", "Open File Dialog"},
    {"Dialogs", "SaveDialog", "Save File Dialog"},
    {"Dialogs", "FontDialog", "Font Selection Dialog"},
    {"Project", "Session", "Session"},
    {"Project", "MainWindow", "Project Main Frame Window", 1, 1},
    {"Project", "ProjectConfig", "Project Configuration", 1, 1},
    {"Project", "Container", "Project Container", -1, 1},
    {"Sounds", "SoundPlayer", "Sound Files Player (.wav)"},
    {"Registry", "QueryRegIntVal", s_regIntQuery},
    {"Registry", "SetRegIntVal", s_regIntSet},
    {"Registry", "QueryRegTextVal", s_regTextQuery},
    {"Registry", "SetRegTextVal", s_regTextSet},
    {"Files", "DirList", "Directory Listing"},
    {"IPC", "EventSigSource", "Event Object Signal Source"},
    {"IPC", "EventPulser", "Event Object Pulser"},
    {"System", "ThreadId", "Thread Id"},
    {"System", "ShellExec", "ShellExecute"},
    {"System Info", "SystemColors", "System Colors"},
};

TEST(SystemPalette, RowsInPaletteOrderAsOneBlock) { component_test::expectPaletteBlock(s_golden); }

using component_test::portsOf;

TEST(SystemPalette, PortsInOrderWithTheirTokenTypesAndFlows)
{
    const std::vector<std::string> box = {"in title:TextToken", "in hasCancel:BooleanToken",
                                          "in showMsg:TextToken (event)", "out cancel:StatelessToken (event)"};
    auto withBox = [&](std::vector<std::string> own) {
        own.insert(own.begin(), box.begin(), box.end());
        return own;
    };
    const std::vector<std::string> okBox = withBox({"out ok:StatelessToken (event)"});
    const std::vector<std::string> fileDialog = {
        "in title:TextToken",           "in initDir:TextToken",          "in defExt:TextToken",
        "in filter:TextToken",          "in show:StatelessToken (event)", "out dir:TextToken (event)",
        "out fileName:TextToken (event)", "out cancel:StatelessToken (event)"};
    std::vector<std::string> colors;
    for (const char* name : {"scrollBar",     "background",     "activeCap",    "inactiveCap",    "menu",
                             "window",        "windowFrame",    "menuText",     "windowText",     "capText",
                             "activeBorder",  "inactiveBorder", "appWorkspace", "highlight",      "highlightText",
                             "buttonFace",    "buttonShadow",   "grayText",     "buttonText",     "inactiveCapText",
                             "buttonHighlight", "darkShadow3D", "light3D",      "infoText",       "infoBackground"})
        colors.push_back(std::string("out ") + name + ":ColorToken");
    struct Case {
        const char* type;
        std::vector<std::string> ports;
    };
    const Case cases[] = {
        {"DisplayMessage", okBox},
        {"DisplayInfo", okBox},
        {"DisplayWarning", okBox},
        {"DisplayError", okBox},
        {"DisplayQuestion", withBox({"out yes:StatelessToken (event)", "out no:StatelessToken (event)"})},
        {"OpenDialog", fileDialog},
        {"SaveDialog", fileDialog},
        {"FontDialog",
         {"in show:StatelessToken (event)", "out font:FontToken (event)", "out cancel:StatelessToken (event)"}},
        {"Session", {"in exit:StatelessToken (event)"}},
        {"MainWindow", {"in title:TextToken", "in sizable:BooleanToken"}},
        {"ProjectConfig", {"in defaultPath:TextToken", "in mainDico:DicoToken"}},
        {"Container",
         {"in background:BackgroundToken", "in boundaryStyle:BorderStyleToken", "in boundaryLook:WidgetLookToken",
          "out paneSize:SizeToken"}},
        {"SoundPlayer", {"in fileName:TextToken (event)", "in loop:BooleanToken"}},
        {"QueryRegIntVal", {"in path:TextToken", "in get:StatelessToken (event)", "out val:IntegerToken (event)"}},
        {"SetRegIntVal", {"in path:TextToken", "in setVal:IntegerToken (event)"}},
        {"QueryRegTextVal", {"in path:TextToken", "in get:StatelessToken (event)", "out val:TextToken (event)"}},
        {"SetRegTextVal", {"in path:TextToken", "in setVal:TextToken (event)"}},
        {"DirList",
         {"in wildCard:TextToken", "in fullPath:BooleanToken", "in update:StatelessToken (event)",
          "out fileNames:TextSeqToken"}},
        {"EventSigSource", {"in evObj:EventObjToken", "out sig:StatelessToken (event)"}},
        {"EventPulser", {"in evObj:EventObjToken", "in pulse:StatelessToken (event)"}},
        {"ThreadId", {"in sig:StatelessToken (event)", "out id:IntegerToken (event)"}},
        {"ShellExec", {"in fileName:TextToken", "in open:StatelessToken (event)"}},
        {"SystemColors", colors},
    };
    ASSERT_EQ(std::size(cases), std::size(s_golden));
    for (const Case& each : cases) {
        component_test::ComponentNetwork network;
        Ref<Processor> processor = network.add(each.type);
        EXPECT_EQ(portsOf(*processor), each.ports) << each.type;
    }
}

TEST(SystemPalette, DefaultTokensOfTheInputsTheClassesSet)
{
    component_test::ComponentNetwork network;
    struct Case {
        const char* type;
        const char* input;
        const char* text;
    };
    const Case cases[] = {
        {"DisplayQuestion", "title", ""},      {"DisplayQuestion", "hasCancel", "False"},
        {"Container", "boundaryStyle", "None"}, {"Container", "background", "Null Background"},
        {"Container", "boundaryLook", "Default Widget Look"},
        {"DirList", "fullPath", "True"},        {"DirList", "wildCard", ""},
        {"SoundPlayer", "loop", "False"},       {"EventSigSource", "evObj", ""},
    };
    std::map<std::string, Ref<Processor>> made;
    for (const Case& each : cases) {
        Ref<Processor>& processor = made[each.type];
        if (!processor)
            processor = network.add(each.type);
        Ref<InputPort> input = processor->findInput(Str(each.input));
        ASSERT_TRUE(input && input->getDefaultToken()) << each.type << "." << each.input;
        EXPECT_STREQ(tokenToText(input->getDefaultToken()).c_str(), each.text) << each.type << "." << each.input;
    }
}

} // namespace
} // namespace system_test
