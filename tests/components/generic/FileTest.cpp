// Writers and readers: a token written byte for byte as a text object file with CR LF line
// ends and read back as a new object of its class; writers use names as they stand, readers
// resolve them against the base path; missing, empty and broken files are read as nothing, and
// every file that cannot be used leaves one line in the fatal log.
#include "GenericTestSupport.h"

#include "components/ScratchFolder.h"
#include "components/scene3d/SceneTokenCarriers.h"
#include "core/ObjectFile.h"
#include "platform/sys/PathMapping.h"
#include "tests/ui/UiTestSupport.h"
#include "tokens/SceneTokens.h"
#include "tokens/SequenceTokens.h"

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>

using namespace generic_test;
using namespace std::string_literals;

namespace {

namespace fs = std::filesystem;

// The scratch folder with "cwd/data" and "d/proj/data".
class GenericFiles : public component_test::ScratchFolder {
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        fs::create_directories(host("cwd/data"));
        fs::create_directories(host("d/proj/data"));
    }
    // A writer of that class holding the token, given each name in turn.
    void write(const char* writer, const Ref<Token>& token, std::initializer_list<const char*> names)
    {
        GenericNetwork network;
        Ref<Processor> made = network.add(writer);
        if (token)
            network.inject(made, "val", token);
        for (const char* name : names)
            network.inject(made, "fileName", text(name));
    }
    // What a reader of that class emits for each name.
    std::vector<Ref<Token>> read(const char* reader, std::initializer_list<const char*> names)
    {
        GenericNetwork network;
        Ref<Processor> made = network.add(reader);
        Ref<TokenProbe> out = network.watch(made, "val");
        for (const char* name : names)
            network.inject(made, "fileName", text(name));
        return out->tokens;
    }
};

TEST_F(GenericFiles, ABooleanIsWrittenWithCrLfAndReadBackAsANewToken)
{
    vn::testing::FatalLogCapture log;
    Ref<Token> written = boolean(true);
    write("BooleanWriter", written, {"flag.txt"});
    EXPECT_EQ(bytesOf(host("cwd/flag.txt")), "BoolTk#1 *\r\n{\r\n  val<1>\r\n}\r\n\r\n");
    std::vector<Ref<Token>> tokens = read("BooleanReader", {"flag.txt", "flag.txt"});
    ASSERT_EQ(tokens.size(), 2u);
    for (const Ref<Token>& token : tokens) {
        EXPECT_STREQ(token->getType()->name(), "BoolTk");
        auto* value = dynamic_cast<BooleanToken*>(token.get());
        ASSERT_TRUE(value);
        EXPECT_TRUE(value->value());
        EXPECT_NE(token.get(), written.get());
    }
    EXPECT_NE(tokens[0].get(), tokens[1].get()) << "each read makes its own object";
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GenericFiles, EveryTypeReadsBackWhatItsWriterWrote)
{
    struct Case {
        const char* word;
        Ref<Token> token;
    };
    const Case cases[] = {
        {"Integer", integer(-12)},
        {"Real", real(0.25f)},
        {"Text", text("two words")},
        {"TextSeq", makeObj<TextSeqTk>(makeObj<TextSequence>())},
    };
    for (const Case& each : cases) {
        const std::string writer = std::string(each.word) + "Writer";
        const std::string reader = std::string(each.word) + "Reader";
        write(writer.c_str(), each.token, {"value.txt"});
        std::ostringstream expected;
        saveObj(Ref<Obj>(each.token.get()), expected);
        EXPECT_EQ(bytesOf(host("cwd/value.txt")), expected.str()) << each.word;
        std::vector<Ref<Token>> tokens = read(reader.c_str(), {"value.txt"});
        ASSERT_EQ(tokens.size(), 1u) << each.word;
        EXPECT_STREQ(tokens[0]->getType()->name(), each.token->getType()->name());
        std::ostringstream again;
        saveObj(Ref<Obj>(tokens[0].get()), again);
        EXPECT_EQ(again.str(), expected.str()) << each.word;
    }
}

TEST_F(GenericFiles, RealsReadBackBitForBit)
{
    const struct { float value; const char* text; } cases[] = {
        {1234567.0f, "1234567"}, {16777215.0f, "16777215"}, {0.1f, "0.1"}, {1e-38f, "1e-038"},
        {-0.0f, "-0"}, {3.4028235e38f, "3.4028235e+038"}};
    for (const auto& c : cases) {
        write("RealWriter", real(c.value), {"real.txt"});
        EXPECT_EQ(bytesOf(host("cwd/real.txt")), "RealTk#1 *\r\n{\r\n  val<"s + c.text + ">\r\n}\r\n\r\n");
        std::vector<Ref<Token>> tokens = read("RealReader", {"real.txt"});
        ASSERT_EQ(tokens.size(), 1u) << c.text;
        auto* back = dynamic_cast<RealToken*>(tokens[0].get());
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(std::bit_cast<uint32_t>(back->value()), std::bit_cast<uint32_t>(c.value)) << c.text;
    }
}

// The fatal-log lines a class wrote, in order.
std::vector<std::string> linesOf(const vn::testing::FatalLogCapture& log, const std::string& className)
{
    std::vector<std::string> lines = log.lines();
    std::erase_if(lines, [&](const std::string& line) { return line.rfind(className + " : ", 0) != 0; });
    return lines;
}

TEST_F(GenericFiles, AWriterWithoutATokenTouchesNothing)
{
    vn::testing::FatalLogCapture log;
    write("TextWriter", Ref<Token>(), {"never.txt"});
    EXPECT_FALSE(fs::exists(host("cwd/never.txt")));
    EXPECT_TRUE(log.lines().empty()) << "nothing to write is no failure";
}

TEST_F(GenericFiles, AFileAWriterCannotUseIsLoggedAndTheTokenStaysHeld)
{
    vn::testing::FatalLogCapture log;
    std::vector<const char*> names = {"", "no-folder\\x.txt", "data"};
    // Each path is named in the host's form.
    std::vector<std::string> expected = {"IntegerWriter : cannot write " + host("cwd/no-folder/x.txt").string()
                                             + ": No such file or directory",
                                         "IntegerWriter : cannot write " + host("cwd/data").string() + ": Is a directory"};
    if (fs::exists("/dev/full")) {   // opens, but nothing can be written to it
        names.push_back("/dev/full");
        expected.push_back("IntegerWriter : cannot write /dev/full: No space left on device");
    }
    GenericNetwork network;
    Ref<Processor> writer = network.add("IntegerWriter");
    network.inject(writer, "val", integer(5));
    for (const char* name : names)
        network.inject(writer, "fileName", text(name));
    EXPECT_EQ(linesOf(log, "IntegerWriter"), expected) << "an empty name asks for nothing";
    EXPECT_FALSE(fs::exists(host("cwd/no-folder")));
    EXPECT_TRUE(fs::is_directory(host("cwd/data")));
    network.inject(writer, "fileName", text("later.txt"));
    EXPECT_EQ(bytesOf(host("cwd/later.txt")), "IntTk#1 *\r\n{\r\n  val<5>\r\n}\r\n\r\n");
    EXPECT_EQ(linesOf(log, "IntegerWriter").size(), expected.size());
}

TEST_F(GenericFiles, EachNameWritesTheWholeFileAgain)
{
    writeBytes(host("cwd/second.txt"), std::string(500, 'z'));
    write("IntegerWriter", integer(7), {"first.txt", "second.txt"});
    const std::string expected = "IntTk#1 *\r\n{\r\n  val<7>\r\n}\r\n\r\n";
    EXPECT_EQ(bytesOf(host("cwd/first.txt")), expected);
    EXPECT_EQ(bytesOf(host("cwd/second.txt")), expected) << "truncated";
}

TEST_F(GenericFiles, AWriterTakesAnyToken)
{
    write("IntegerWriter", text("not an integer"), {"any.txt"});
    EXPECT_EQ(bytesOf(host("cwd/any.txt")), "TextTk#1 *\r\n{\r\n  val<not an integer>\r\n}\r\n\r\n");
}

TEST_F(GenericFiles, WritersUseNamesAsTheyStandReadersResolveThemAgainstTheBasePath)
{
    struct Case {
        const char* basePath;
        const char* name;
        const char* writtenAt;   // below the scratch folder
        const char* readFrom;
    };
    const Case cases[] = {
        {"", "data\\x.txt", "cwd/data/x.txt", "cwd/data/x.txt"},
        {"D:\\proj\\", "data\\x.txt", "cwd/data/x.txt", "d/proj/data/x.txt"},
        {"D:\\proj\\", "D:\\y.txt", "d/y.txt", "d/y.txt"},
        {"D:\\proj\\", "D:z.txt", "d/z.txt", "d/z.txt"},   // a colon anywhere: unchanged
    };
    int n = 0;
    for (const Case& each : cases) {
        getVandrel()->setBasePath(Str(each.basePath));
        fs::remove(host(each.writtenAt));
        write("IntegerWriter", integer(++n), {each.name});
        EXPECT_TRUE(fs::exists(host(each.writtenAt))) << each.name << " with " << each.basePath;
        writeBytes(host(each.readFrom), "IntTk#1 *\n{\n  val<" + std::to_string(100 + n) + ">\n}\n\n");
        std::vector<Ref<Token>> tokens = read("IntegerReader", {each.name});
        ASSERT_EQ(tokens.size(), 1u) << each.name << " with " << each.basePath;
        EXPECT_EQ(valueText(tokens[0].get()), std::to_string(100 + n)) << each.name;
    }
}

TEST_F(GenericFiles, FilesThatHoldNoTokenAreReadAsNothing)
{
    std::ostringstream sequence;
    Ref<TextSequence> notAToken = makeObj<TextSequence>();
    notAToken->append(Str("a"));
    saveObj(Ref<Obj>(notAToken.get()), sequence);
    const std::string good = "BoolTk#1 *\r\n{\r\n  val<1>\r\n}\r\n\r\n";
    const char* const noObject = "no object read from";
    const std::string holdsNone = ": it holds no object";
    struct Case {
        const char* name;
        std::optional<std::string> bytes;   // none: no file
        const char* logged;                 // what the reader's line says, before the name
        std::string reason;                 // and after it
    };
    // A pipe nobody writes and a device are refused at once, never waited for nor read.
    ASSERT_EQ(::mkfifo(host("cwd/pipe").c_str(), 0644), 0);
    fs::create_directories(host("cwd/data"));
    fs::create_symlink("/dev/zero", host("cwd/zero"));
    const Case cases[] = {
        {"missing.txt", std::nullopt, noObject, ": No such file or directory"},
        {"empty.txt", std::string(), noObject, ": the file is empty"},
        {"garbage.txt", "\x01\x02{{}}}#*\r\n\xff(((\0)))"s, noObject, holdsNone},
        {"no-main.txt", std::string("BoolTk#1\r\n{\r\n  val<1>\r\n}\r\n\r\n"), noObject, holdsNone},
        {"unknown-class.txt", std::string("NoSuchTk#1 *\r\n{\r\n}\r\n\r\n"), noObject, holdsNone},
        {"not-a-token.txt", sequence.str(), "no token in", ""},
        {"truncated.txt", good.substr(0, 6), noObject, holdsNone},
        {"data", std::nullopt, noObject, ": Is a directory"},   // a folder
        {"pipe", std::nullopt, noObject, ": no program writes the pipe"},
        {"zero", std::nullopt, noObject, ": not a regular file (a device)"},
        {"", std::nullopt, nullptr, ""},        // asks for nothing
    };
    for (const Case& each : cases) {
        if (each.bytes)
            writeBytes(host(std::string("cwd/") + each.name), *each.bytes);
        vn::testing::FatalLogCapture log;
        // Asked twice: the reason is told once.
        EXPECT_TRUE(read("BooleanReader", {each.name, each.name}).empty()) << each.name;
        const std::vector<std::string> expected =
            each.logged ? std::vector<std::string>{std::string("BooleanReader : ") + each.logged + " " + host(std::string("cwd/") + each.name).string() + each.reason}
                        : std::vector<std::string>{};
        EXPECT_EQ(linesOf(log, "BooleanReader"), expected) << each.name;
    }
    EXPECT_FALSE(fs::exists(host("cwd/missing.txt"))) << "a reader creates nothing";
}

TEST_F(GenericFiles, AReaderEmitsATokenOfAnotherKindToWhoeverTakesIt)
{
    write("BooleanWriter", boolean(false), {"flag.txt"});
    GenericNetwork network;
    Ref<Processor> reader = network.add("IntegerReader");
    Ref<Processor> relay = network.add("IntegerEvRelay");   // takes any token
    network.connect(reader, "val", relay, "src");
    Ref<TokenProbe> out = network.watch(relay, "val");
    network.inject(reader, "fileName", text("flag.txt"));
    ASSERT_EQ(out->count(), 1u);
    EXPECT_STREQ(out->at(0)->getType()->name(), "BoolTk");
}

TEST_F(GenericFiles, UniverseTokensAreWrittenAsEmptyBlocksAndOnlyNullOnesReadBack)
{
    write("UniverseWriter", makeObj<UniTk>(nullptr), {"uni.txt"});
    EXPECT_EQ(bytesOf(host("cwd/uni.txt")), "UniTk#1 *\r\n{\r\n}\r\n\r\n");
    EXPECT_TRUE(read("UniverseReader", {"uni.txt"}).empty());

    write("UniverseWriter", makeObj<NullUni>(), {"null.txt"});
    EXPECT_EQ(bytesOf(host("cwd/null.txt")), "NullUni#1 *\r\n{\r\n}\r\n\r\n");
    std::vector<Ref<Token>> tokens = read("UniverseReader", {"null.txt"});
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_STREQ(tokens[0]->getType()->name(), "NullUni");
}

} // namespace
