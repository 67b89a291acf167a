// The readable project source: what a source makes, the exact PlugCompo state, the errors
// with their file and line, and teskpack's exit status and message.
#include "ExampleSupport.h"

#include "tools/teskpack/TeskDocumentWriter.h"
#include "tools/teskpack/PlugCompoState.h"
#include "tools/teskpack/ProjectSource.h"

#include "platform/com/Archive.h"
#include "platform/com/Stream.h"
#include "player/TeskDocumentReader.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace examples_test {
namespace {

using vn::teskpack::ProjectSource;
using vn::teskpack::ProjectSourceError;

const char* const smallSource = R"(# a comment
document "Two \"pages\""
version 0.96
window 320 200
handler OnLoadDocument()
  MsgBox "hi"
    If 1 Then MsgBox "indented"
end handler
main "Main"
  object "{00000000-0000-0000-0000-0000000000AA}" Logo 1 2 30 40
    state 01ff
    state 7E
  end object
end main
page "One" start
  handler OnEnteringPage()
  end handler
  plugcompo Source 10 20 60 30
    processor IntegerScriptSrc
    connect val -> Sink.val
  end plugcompo
  plugcompo Sink 10 60 60 30
    processor IntegerScriptSink
    input val integer -5
    layer Back
    handler SendInteger(Val)
      MsgBox Val
    end handler
  end plugcompo
end page
page "Two"
end page
)";

TEST(ProjectSource, ASourceMakesItsDocument)
{
    vn::TeskDocument document = ProjectSource::parse(smallSource, "small.tesk");
    EXPECT_EQ(document.name, "Two \"pages\"");
    EXPECT_EQ(document.version, 0.96);
    EXPECT_EQ(document.windowWidth, 320);
    EXPECT_EQ(document.windowHeight, 200);
    ASSERT_EQ(document.handlers.size(), 1u);
    EXPECT_EQ(document.handlers[0].eventName, "OnLoadDocument");
    EXPECT_EQ(document.handlers[0].parameters, "");
    EXPECT_EQ(document.handlers[0].body, "MsgBox \"hi\"\r\n  If 1 Then MsgBox \"indented\"");
    ASSERT_TRUE(document.mainPage);
    EXPECT_EQ(document.mainPage->name, "Main");
    ASSERT_EQ(document.mainPage->objects.size(), 1u);
    const vn::TeskObjectRecord& logo = document.mainPage->objects[0];
    EXPECT_EQ(logo.classString, "{00000000-0000-0000-0000-0000000000AA}");
    EXPECT_EQ(logo.rectangle, (plat::Rect{1, 2, 31, 42}));
    EXPECT_EQ(logo.state, (std::vector<uint8_t>{0x01, 0xFF, 0x7E}));
    ASSERT_EQ(document.pages.size(), 2u);
    EXPECT_EQ(document.pages[0].startFlag, 1);
    EXPECT_EQ(document.pages[1].startFlag, 0);
    EXPECT_EQ(document.startPage(), 0u);
    const vn::TeskPageRecord& one = document.pages[0];
    ASSERT_EQ(one.handlers.size(), 1u);
    EXPECT_EQ(one.handlers[0].body, "");
    ASSERT_EQ(one.objects.size(), 2u);
    EXPECT_EQ(one.objects[0].classString, "{5B1E7A40-2C6D-4F1A-9E31-7A40C2186B01}");
    EXPECT_EQ(one.objects[1].handlers[0], (vn::TeskHandler{"SendInteger", "Val", "MsgBox Val"}));

    // Written and read back, the document is the same.
    std::string path =
        std::filesystem::temp_directory_path() / ("teskpack-small-test-" + std::to_string(::getpid()) + ".tsk");
    ASSERT_TRUE(vn::teskpack::TeskDocumentWriter::writeFiles(document, path));
    vn::TeskDocument reread;
    ASSERT_EQ(vn::TeskDocumentReader::readFile(path, reread), vn::TeskDocumentReader::OpenResult::loaded);
    std::filesystem::remove(path);
    EXPECT_EQ(reread.name, document.name);
    EXPECT_EQ(reread.mainPage, document.mainPage);
    EXPECT_EQ(reread.pages, document.pages);
    EXPECT_EQ(reread.handlers, document.handlers);
}

// Reads the four texts back from a PlugCompo state, after version, extent and mask.
struct ReadState {
    uint32_t version = 0;
    int32_t width = 0, height = 0;
    uint32_t mask = 99;
    std::string texts[4];
};

ReadState readState(const std::vector<uint8_t>& state)
{
    ReadState read;
    auto store = std::make_shared<plat::VectorByteStore>(state);
    plat::Archive archive(plat::createStreamOnStore(store).get(), plat::Archive::Mode::load);
    read.version = archive.readUint32();
    read.width = archive.readInt32();
    read.height = archive.readInt32();
    read.mask = archive.readUint32();
    for (std::string& text : read.texts)
        text = archive.readText();
    EXPECT_TRUE(archive.atEnd());
    return read;
}

std::string crlf(std::initializer_list<std::string> lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

TEST(ProjectSource, PlugCompoStatesHoldTheControlsPropertiesAndBothRecords)
{
    vn::TeskDocument document = ProjectSource::parse(smallSource, "small.tesk");
    const vn::TeskPageRecord& one = document.pages[0];
    ReadState source = readState(one.objects[0].state);
    ReadState sink = readState(one.objects[1].state);
    EXPECT_EQ(source.version, 0x00010000u);
    EXPECT_EQ(source.width, 60);
    EXPECT_EQ(source.height, 30);
    EXPECT_EQ(source.mask, 0u);
    EXPECT_EQ(source.texts[2], "");
    EXPECT_EQ(source.texts[3], "");
    const std::string sourceId = vn::teskpack::stableViewId("Two \"pages\"\nOne\nSource");
    const std::string sinkId = vn::teskpack::stableViewId("Two \"pages\"\nOne\nSink");
    ASSERT_EQ(sourceId.size(), 36u);
    EXPECT_NE(sourceId, sinkId);
    EXPECT_EQ(source.texts[0], crlf({"PlugObjPD#1 *", "{", "  id<" + sourceId + ">", "  minimized<0>", "  normalSize<60,30>",
                                     "  minimizedSize<0,0>", "  nestedEdit<0>", "  ownerName<Main>", "}", ""}));
    EXPECT_EQ(source.texts[1],
              crlf({"AttribSeq#1", "{", "}", "", "NetList#1", "{", "}", "", "ConDef#1", "{", "  viewId<" + sinkId + ">",
                    "  from<val>", "  to<val>", "}", "", "NetList#2", "{", "  conDefs", "  (", "    ConDef#1", "  )", "}", "",
                    "PlugObjSD#1 *", "{", "  typeName<IntegerScriptSrc>", "  inAttribs(AttribSeq#1)", "  inNL(NetList#1)",
                    "  outNL(NetList#2)", "}", ""}));
    EXPECT_NE(sink.texts[0].find("  ownerName<Back>\r\n"), std::string::npos);
    EXPECT_EQ(sink.texts[1],
              crlf({"IntVarTk#1", "{", "  val<-5>", "}", "", "Attrib#1", "{", "  name<val>", "  val(IntVarTk#1)", "}", "",
                    "AttribSeq#1", "{", "  elts", "  (", "    Attrib#1", "  )", "}", "", "ConDef#1", "{",
                    "  viewId<" + sourceId + ">", "  from<val>", "  to<val>", "}", "", "NetList#1", "{", "  conDefs", "  (",
                    "    ConDef#1", "  )", "}", "", "NetList#2", "{", "}", "", "PlugObjSD#1 *", "{",
                    "  typeName<IntegerScriptSink>", "  inAttribs(AttribSeq#1)", "  inNL(NetList#1)", "  outNL(NetList#2)",
                    "}", ""}));
}

TEST(ProjectSource, VerbatimTextsAreStoredAsGiven)
{
    vn::TeskDocument document = ProjectSource::parse("document \"Kept\"\n"
                                                     "page \"P\"\n"
                                                     "  plugcompo Kept 0 0 10 10\n"
                                                     "    text stored\n"
                                                     "PlugObjSD#1 *\n"
                                                     "{\n"
                                                     "  typeName<IntAdd>\n"
                                                     "}\n"
                                                     "    end text\n"
                                                     "  end plugcompo\n"
                                                     "end page\n",
                                                     "kept.tesk");
    ReadState state = readState(document.pages.at(0).objects.at(0).state);
    EXPECT_EQ(state.texts[1], "PlugObjSD#1 *\r\n{\r\n  typeName<IntAdd>\r\n}\r\n");
    EXPECT_NE(state.texts[0].find("PlugObjPD#1 *"), std::string::npos);
}

struct BadSource {
    const char* text;
    const char* message; // expected message after "bad.tesk:"
};

class ProjectSourceErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(ProjectSourceErrors, NameTheFileAndLine)
{
    try {
        ProjectSource::parse(GetParam().text, "bad.tesk");
        ADD_FAILURE() << "no error for: " << GetParam().text;
    } catch (const ProjectSourceError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("bad.tesk:") + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProjectSourceErrors,
    ::testing::Values(
        BadSource{"documnt \"x\"\n", "1: unknown statement \"documnt\" (expected document, version, window, handler, main or page)"},
        BadSource{"\n\nwindow 10\n", "3: expected: window WIDTH HEIGHT"},
        BadSource{"window 10 0\n", "1: window height 0 is out of range 1 to 32767"},
        BadSource{"window 10 9x\n", "1: invalid window height \"9x\""},
        BadSource{"version -1\n", "1: version must be a positive number such as 0.96"},
        BadSource{"document \"open\n", "1: unterminated quoted text"},
        BadSource{"handler OnLoadDocument\nend handler\n", "1: expected: handler EVENT(PARAMETERS)"},
        BadSource{"handler On Load()\nend handler\n", "1: handler event \"On Load\" is not a script identifier"},
        BadSource{"# c\nhandler OnLoadDocument()\n  MsgBox 1\n", "2: handler TeskDocument_OnLoadDocument has no \"end handler\""},
        BadSource{"page \"A\"\n", "1: page opened here has no \"end page\""},
        BadSource{"page \"A\"\nend main\n", "2: expected: end page"},
        BadSource{"page \"A\"\nend page\npage \"A\"\nend page\n", "3: a second page named \"A\" (the first is at line 1)"},
        BadSource{"main \"M\"\nend main\nmain \"N\"\nend main\n", "3: a second main page (the first is at line 1)"},
        BadSource{"page \"A\" first\nend page\n", "1: expected: page \"NAME\" [start]"},
        BadSource{"page \"A\"\n  button X 1 2 3 4\nend page\n",
                  "2: unknown statement \"button\" in a page (expected handler, object, plugcompo or end page)"},
        BadSource{"page \"A\"\n  object \"{X}\" 1x 0 0 1 1\n  end object\nend page\n", "2: object name \"1x\" is not a script identifier"},
        BadSource{"page \"A\"\n  object \"{X}\" X 0 0 -1 1\n  end object\nend page\n", "2: width -1 is out of range 0 to 32767"},
        BadSource{"page \"A\"\n  object \"{X}\" X 0 0 1 1\n    state 0g\n  end object\nend page\n", "3: 'g' is not a hexadecimal digit"},
        BadSource{"page \"A\"\n  object \"{X}\" X 0 0 1 1\n    state 012\n  end object\nend page\n",
                  "3: state bytes are pairs of hexadecimal digits"},
        BadSource{"page \"A\"\n  object \"{X}\" X 0 0 1 1\n  end object\n  object \"{Y}\" X 0 0 1 1\n  end object\nend page\n",
                  "4: a second object named X on this page (the first is at line 2)"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n  end plugcompo\nend page\n", "2: plugcompo P names no processor"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    connect res Q.a\n  end plugcompo\nend page\n",
                  "4: expected: connect OUTPUT -> OBJECT.INPUT"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    connect res -> Q\n  end plugcompo\nend page\n",
                  "4: expected OBJECT.INPUT, found \"Q\""},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    connect res -> Q.a\n  end plugcompo\nend page\n",
                  "4: connect: no object Q on this page"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    connect res -> P.a\n  end plugcompo\nend page\n",
                  "4: connect: P is the object itself"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    connect res -> Q.a\n  end plugcompo\n"
                  "  object \"{X}\" Q 0 0 1 1\n  end object\nend page\n",
                  "4: connect: Q is no plugcompo object"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    input a integer 2147483648\n  end plugcompo\nend page\n",
                  "4: integer 2147483648 is out of range -2147483648 to 2147483647"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    input a boolean yes\n  end plugcompo\nend page\n",
                  "4: invalid Boolean \"yes\" (True or False)"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor Add\n    input a real 1e39\n  end plugcompo\nend page\n",
                  "4: real 1e39 is beyond the 32-bit float range"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor TextConcat\n    input a text \"<b>\"\n  end plugcompo\nend page\n",
                  "4: an input text cannot hold '<', '>' or a line break"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntAdd\n    input a complex 1\n  end plugcompo\nend page\n",
                  "4: input kind \"complex\" is not integer, boolean, real, text, sequence or signal"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    processor IntCounter\n    input inc signal 1\n  end plugcompo\nend page\n",
                  "4: a signal input takes no value: write \"input inc signal -\""},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    state 00\n  end plugcompo\nend page\n",
                  "3: unknown statement \"state\" in plugcompo P"},
        BadSource{"page \"A\"\n  plugcompo P 0 0 1 1\n    text stored\n", "3: text opened here has no \"end text\""}));

// Every cut of a real source either reads or is refused with a located message; never more.
TEST(ProjectSource, EveryPrefixOfAnExampleReadsOrFailsCleanly)
{
    std::ifstream file(sourcePath("tour"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 1000u);
    size_t refused = 0;
    for (size_t length = 0; length <= text.size(); ++length) {
        try {
            ProjectSource::parse(std::string_view(text).substr(0, length), "cut.tesk");
        } catch (const ProjectSourceError& error) {
            ++refused;
            ASSERT_EQ(std::string(error.what()).rfind("cut.tesk:", 0), 0u) << length;
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_LT(refused, text.size());
}

TEST(Teskpack, ReportsAFaultySourceWithItsLineAndFails)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("teskpack-tool-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string source = (folder / "bad.tesk").string();
    std::string output = (folder / "bad.tsk").string();
    std::string messages = (folder / "messages.txt").string();
    std::ofstream(source) << "document \"x\"\npage \"A\"\n  frobnicate\nend page\n";
    // An older document in the output's place.
    std::ofstream(source) << "document \"old\"\npage \"A\" start\nend page\n";
    ASSERT_EQ(runCommand(std::string(VN_TESKPACK) + " " + source + " " + output), 0);
    const std::string old = vn::test::readFile(output);
    std::ofstream(source, std::ios::trunc) << "document \"x\"\npage \"A\"\n  frobnicate\nend page\n";
    EXPECT_EQ(runCommand(std::string(VN_TESKPACK) + " " + source + " " + output + " 2>" + messages), 2);
    std::ifstream read(messages);
    std::string line;
    std::getline(read, line);
    EXPECT_EQ(line, source + ":3: unknown statement \"frobnicate\" in a page (expected handler, object, plugcompo or end page)");
    EXPECT_TRUE(vn::test::readFile(output) == old) << "a failed pack leaves the output as it was";

    EXPECT_EQ(runCommand(std::string(VN_TESKPACK) + " " + (folder / "missing.tesk").string() + " " + output + " 2>" + messages), 2);
    EXPECT_EQ(runCommand(std::string(VN_TESKPACK) + " " + folder.string() + " " + output + " 2>" + messages), 2)
        << "a folder is no source";
    EXPECT_EQ(runCommand(std::string(VN_TESKPACK) + " 2>" + messages), 2);

    std::ofstream(source, std::ios::trunc) << "document \"ok\"\npage \"A\" start\nend page\n";
    EXPECT_EQ(runCommand(std::string(VN_TESKPACK) + " " + source + " " + output), 0);
    vn::TeskDocument document;
    EXPECT_EQ(vn::TeskDocumentReader::readFile(output, document), vn::TeskDocumentReader::OpenResult::loaded);
    EXPECT_EQ(document.name, "ok");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace examples_test
