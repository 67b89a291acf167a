// Registry values against a registry file of the test's own (VN_REGISTRY): every value kind read
// as an integer and as a text, missing keys and values, long names, the path rules (a last
// backslash, empty components, root names taken as keys below HKEY_LOCAL_MACHINE), and writes
// that change the addressed value and nothing else.
#include "SystemTestSupport.h"

#include "platform/sys/Registry.h"
#include "platform/sys/RegistryTree.h"
#include "tests/ui/UiTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

namespace system_test {
namespace {

namespace fs = std::filesystem;
using plat::Registry;
using plat::RegistryKey;
using plat::RegistryValueType;

class RegistryValuesTest : public ::testing::Test {
protected:
    // The fixture store, built in memory once per process; each test writes its bytes to a file
    // of its own. (Building it through a store would flush the file to disk at every change.)
    static const std::vector<uint8_t>& fixtureBytes()
    {
        static const std::vector<uint8_t> s_bytes = [] {
            plat::RegistryTree tree;
            plat::RegistryNode& machine = tree.root(plat::RegistryRoot::localMachine);
            plat::RegistryNode& software = machine.addChild("SOFTWARE");
            plat::RegistryNode& acme = software.addChild("Acme");
            set(acme, "Level", RegistryValueType::dword, {42, 0, 0, 0});
            set(acme, "Minus", RegistryValueType::dword, {0xFF, 0xFF, 0xFF, 0xFF});
            set(acme, "Pair", RegistryValueType::binary, {0x01, 0x02});
            set(acme, "Short", RegistryValueType::text, {'A', 'B', 0});
            set(acme, "Word", RegistryValueType::text, {'W', 'o', 'r', 'd', 0});
            set(acme, "Letter", RegistryValueType::dword, {65, 0, 0, 0});
            set(acme, "Several", RegistryValueType::multiText, {'o', 'n', 'e', 0, 't', 'w', 'o', 0, 0});
            set(acme, "Nothing", RegistryValueType::binary, {});
            set(acme, "Exact", RegistryValueType::binary, std::vector<uint8_t>(10000, 'x'));
            set(acme, "Over", RegistryValueType::text, std::vector<uint8_t>(10001, 'y'));
            set(software, "Acme", RegistryValueType::text, {'v', 'a', 'l', 'u', 'e', ' ', 'A', 'c', 'm', 'e', 0});
            set(machine, "Top", RegistryValueType::dword, {7, 0, 0, 0});
            set(machine, "", RegistryValueType::text, {'r', 'o', 'o', 't', 0});
            set(tree.root(plat::RegistryRoot::currentUser).addChild("Software"), "x", RegistryValueType::dword, {1, 0, 0, 0});
            return tree.serialize();
        }();
        return s_bytes;
    }
    static void set(plat::RegistryNode& key, const char* name, RegistryValueType type, std::vector<uint8_t> data)
    {
        key.setValue(name, plat::RegistryValue{type, std::move(data)});
    }

    void SetUp() override
    {
        char pattern[] = "/tmp/vnsysregXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        const std::vector<uint8_t>& bytes = fixtureBytes();
        std::ofstream(m_folder / "registry.vnreg", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const char* saved = std::getenv("VN_REGISTRY");
        m_savedVariable = saved ? std::optional<std::string>(saved) : std::nullopt;
        m_savedFile = Registry::process().filePath();
        ::setenv("VN_REGISTRY", (m_folder / "registry.vnreg").c_str(), 1);
        Registry::useProcessFile(Registry::defaultFilePath());
        // The store reads the fixture as written: every value of it is there.
        ASSERT_EQ(query("SOFTWARE\\Acme\\Level")[0], "int 42");
    }
    void TearDown() override
    {
        if (m_savedVariable)
            ::setenv("VN_REGISTRY", m_savedVariable->c_str(), 1);
        else
            ::unsetenv("VN_REGISTRY");
        Registry::useProcessFile(m_savedFile);
        fs::remove_all(m_folder);
    }

    // The whole store, every root: one line per key and per value with its type and bytes.
    static std::vector<std::string> dump()
    {
        std::vector<std::string> lines;
        const std::pair<RegistryKey, const char*> roots[] = {
            {RegistryKey::localMachine, "HKLM"}, {RegistryKey::currentUser, "HKCU"}, {RegistryKey::users, "HKU"}};
        for (const auto& [root, name] : roots)
            dumpKey(root, name, lines);
        return lines;
    }
    static void dumpKey(RegistryKey key, const std::string& path, std::vector<std::string>& lines)
    {
        Registry& registry = Registry::process();
        lines.push_back(path);
        std::string name;
        plat::RegistryValue value;
        for (uint32_t index = 0; registry.enumerateValue(key, index, name, &value) == plat::RegistryResult::success; ++index) {
            std::string line = path + " | " + name + " | " + std::to_string(static_cast<int>(value.type)) + " |";
            for (uint8_t byte : value.data)
                line += " " + std::to_string(byte);
            lines.push_back(line);
        }
        for (uint32_t index = 0; registry.enumerateKey(key, index, name) == plat::RegistryResult::success; ++index) {
            RegistryKey sub = RegistryKey::none;
            if (registry.openKey(key, name, plat::RegistryAccess::read, sub) == plat::RegistryResult::success) {
                dumpKey(sub, path + "\\" + name, lines);
                registry.closeKey(sub);
            }
        }
    }
    std::string fileBytes() const
    {
        std::ifstream in(m_folder / "registry.vnreg", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What the two queries send for a path: "int N" or "int -", "text T" or "text -".
    std::vector<std::string> query(const std::string& path)
    {
        SystemNetwork network;
        Ref<Processor> integer = network.add("QueryRegIntVal");
        Ref<Processor> textual = network.add("QueryRegTextVal");
        network.watch(integer, "val", "int");
        network.watch(textual, "val", "text");
        for (const Ref<Processor>& query : {integer, textual}) {
            network.inject(query, "path", text(path.c_str()));
            network.inject(query, "get", signal());
        }
        std::vector<std::string> sent = network.log.take();
        if (sent.empty() || sent[0].rfind("int", 0) != 0)
            sent.insert(sent.begin(), "int -");
        if (sent.size() < 2)
            sent.push_back("text -");
        return sent;
    }
    void write(const char* type, const std::string& path, const Ref<Token>& value)
    {
        SystemNetwork network;
        Ref<Processor> setter = network.add(type);
        network.inject(setter, "path", text(path.c_str()));
        network.inject(setter, "setVal", value);
    }
    static std::vector<std::string> without(std::vector<std::string> lines, const std::string& prefix)
    {
        std::erase_if(lines, [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        return lines;
    }

    fs::path m_folder;

private:
    std::optional<std::string> m_savedVariable;
    std::string m_savedFile;
};

TEST_F(RegistryValuesTest, EveryValueKindReadAsAnIntegerAndAsAText)
{
    struct Case {
        const char* path;
        const char* integer;
        const char* text;
    };
    const Case cases[] = {
        {"SOFTWARE\\Acme\\Level", "int 42", "text *"},
        {"SOFTWARE\\Acme\\Minus", "int -1", "text \xFF\xFF\xFF\xFF"},
        {"SOFTWARE\\Acme\\Pair", "int 513", "text \x01\x02"},
        {"SOFTWARE\\Acme\\Short", "int 16961", "text AB"},
        {"SOFTWARE\\Acme\\Word", "int -", "text Word"},   // five bytes: too long for an integer
        {"SOFTWARE\\Acme\\Letter", "int 65", "text A"},
        {"SOFTWARE\\Acme\\Several", "int -", "text one"},
        {"SOFTWARE\\Acme\\Nothing", "int 0", "text "},
        {"SOFTWARE\\Acme\\Over", "int -", "text -"},       // 10001 bytes: too long for the buffer
        {"Top", "int 7", "text \x07"},                     // a value of the root itself
        {"", "int -", "text root"},                        // the root's unnamed value (five bytes)
    };
    for (const Case& each : cases)
        EXPECT_EQ(query(each.path), (std::vector<std::string>{each.integer, each.text})) << each.path;
    // Exactly 10000 bytes without a zero byte: all of them.
    EXPECT_EQ(query("SOFTWARE\\Acme\\Exact")[1], "text " + std::string(10000, 'x'));
}

TEST_F(RegistryValuesTest, PathRules)
{
    struct Case {
        const char* path;
        const char* integer;
    };
    const Case cases[] = {
        {"software\\ACME\\level", "int 42"},          // names ignore case
        {"\\SOFTWARE\\Acme\\Level", "int 42"},        // an empty component opens the same key again
        {"SOFTWARE\\\\Acme\\Level", "int 42"},
        {"SOFTWARE\\Acme\\", "int -"},                // the last component is the value: SOFTWARE's "Acme"
        {"SOFTWARE\\Missing\\Level", "int -"},
        {"SOFTWARE\\Acme\\Missing", "int -"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Level", "int -"},   // a root name is a key below the root
        {"HKEY_CURRENT_USER\\Software\\x", "int -"},
        {"SOFTWARE\\..\\Top", "int -"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(query(each.path)[0], each.integer) << each.path;
    EXPECT_EQ(query("SOFTWARE\\Acme\\")[1], "text value Acme");
}

TEST_F(RegistryValuesTest, LongNamesReadAndWriteNothing)
{
    const std::string longKey(256, 'k');
    const std::string longValue(16384, 'v');
    const std::string before = fileBytes();
    for (const std::string& path : {"SOFTWARE\\" + longKey + "\\Level", "SOFTWARE\\Acme\\" + longValue}) {
        EXPECT_EQ(query(path), (std::vector<std::string>{"int -", "text -"}));
        write("SetRegIntVal", path, integer(1));
        write("SetRegTextVal", path, text("long"));
    }
    EXPECT_TRUE(fileBytes() == before);
    // The longest names the store takes work.
    const std::string longest(16383, 'v');
    write("SetRegIntVal", "SOFTWARE\\Acme\\" + longest, integer(9));
    EXPECT_EQ(query("SOFTWARE\\Acme\\" + longest)[0], "int 9");
}

TEST_F(RegistryValuesTest, WritesChangeTheAddressedValueAndNothingElse)
{
    const std::vector<std::string> before = dump();
    write("SetRegIntVal", "SOFTWARE\\Acme\\Level", integer(-1));
    write("SetRegTextVal", "SOFTWARE\\Acme\\Pair", text(""));
    write("SetRegIntVal", "SOFTWARE\\Acme\\New", integer(5));
    write("SetRegTextVal", "Top", text("top text"));
    const std::vector<std::string> after = dump();
    auto changed = [&](const std::vector<std::string>& lines) {
        std::vector<std::string> kept = lines;
        for (const char* name : {"HKLM\\SOFTWARE\\Acme | Level |", "HKLM\\SOFTWARE\\Acme | Pair |", "HKLM\\SOFTWARE\\Acme | New |",
                                 "HKLM | Top |"})
            kept = without(kept, name);
        return kept;
    };
    EXPECT_EQ(changed(after), changed(before)) << "every other key and value as it was";
    auto line = [&](const std::string& prefix) {
        for (const std::string& each : after)
            if (each.rfind(prefix, 0) == 0)
                return each;
        return std::string("<none>");
    };
    EXPECT_EQ(line("HKLM\\SOFTWARE\\Acme | Level |"), "HKLM\\SOFTWARE\\Acme | Level | 4 | 255 255 255 255");
    EXPECT_EQ(line("HKLM\\SOFTWARE\\Acme | Pair |"), "HKLM\\SOFTWARE\\Acme | Pair | 1 | 0") << "a text with its zero byte";
    EXPECT_EQ(line("HKLM\\SOFTWARE\\Acme | New |"), "HKLM\\SOFTWARE\\Acme | New | 4 | 5 0 0 0");
    EXPECT_EQ(line("HKLM | Top |"), "HKLM | Top | 1 | 116 111 112 32 116 101 120 116 0") << "the kind replaced too";
}

TEST_F(RegistryValuesTest, WritesThroughMissingKeysOrOtherRootsCreateNothing)
{
    const std::string before = fileBytes();
    for (const char* path : {"SOFTWARE\\Missing\\Value", "HKEY_CURRENT_USER\\Software\\x", "HKEY_USERS\\x",
                             "SOFTWARE\\..\\..\\Software\\x"}) {
        write("SetRegIntVal", path, integer(3));
        write("SetRegTextVal", path, text("three"));
    }
    EXPECT_TRUE(fileBytes() == before) << "no key created, no value written";
}

TEST_F(RegistryValuesTest, EveryFailedRequestLeavesOneLineInTheFatalLog)
{
    vn::testing::FatalLogCapture log;
    query("SOFTWARE\\Acme\\Level");
    write("SetRegIntVal", "SOFTWARE\\Acme\\Level", integer(1));
    write("SetRegTextVal", "SOFTWARE\\Acme\\Short", text("CD"));
    EXPECT_TRUE(log.lines().empty()) << "requests that succeed log nothing";
    query("SOFTWARE\\Acme\\Missing");
    query("SOFTWARE\\Acme\\Word");   // a text: fails only as an integer
    write("SetRegIntVal", "SOFTWARE\\Missing\\Value", integer(3));
    write("SetRegTextVal", "HKEY_USERS\\x", text("three"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "QueryRegIntVal : cannot read HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Missing",
                               "QueryRegTextVal : cannot read HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Missing",
                               "QueryRegIntVal : cannot read HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Word",
                               "SetRegIntVal : cannot write HKEY_LOCAL_MACHINE\\SOFTWARE\\Missing\\Value",
                               "SetRegTextVal : cannot write HKEY_LOCAL_MACHINE\\HKEY_USERS\\x",
                           }));
}

TEST_F(RegistryValuesTest, AWriterOfARegistryThatCannotBeWrittenLogsOnceWhateverSucceedsBetween)
{
    const std::string file = (m_folder / "registry.vnreg").string();
    SystemNetwork network;
    Ref<Processor> setter = network.add("SetRegIntVal");
    network.inject(setter, "path", text("SOFTWARE\\Acme\\Level"));
    vn::testing::FatalLogCapture log;
    // Nobody may write the file from now on: each write fails, and the log says so once.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    for (int32_t value = 100; value < 150; ++value)
        network.inject(setter, "setVal", integer(value));
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    network.inject(setter, "setVal", integer(77));
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    for (int32_t value = 200; value < 205; ++value)
        network.inject(setter, "setVal", integer(value));
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    const std::string line = "SetRegIntVal : cannot write HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme\\Level";
    EXPECT_EQ(log.lines(), std::vector<std::string>{line});
    EXPECT_EQ(query("SOFTWARE\\Acme\\Level")[0], "int 77");
}

TEST_F(RegistryValuesTest, ThePathAloneTouchesNothingAndEveryGetReadsAgain)
{
    SystemNetwork network;
    Ref<Processor> query = network.add("QueryRegIntVal");
    network.watch(query, "val");
    network.inject(query, "path", text("SOFTWARE\\Acme\\Level"));
    EXPECT_TRUE(network.log.take().empty());
    network.inject(query, "get", signal());
    write("SetRegIntVal", "SOFTWARE\\Acme\\Level", integer(43));
    network.inject(query, "get", signal());
    EXPECT_EQ(network.log.take(), (std::vector<std::string>{"val 42", "val 43"}));
}

TEST_F(RegistryValuesTest, ANewProcessorAddressesTheRootsUnnamedValue)
{
    SystemNetwork network;
    Ref<Processor> query = network.add("QueryRegTextVal");
    network.watch(query, "val");
    network.link();   // the empty default path
    network.inject(query, "get", signal());
    EXPECT_EQ(network.log.take(), std::vector<std::string>{"val root"});
}

} // namespace
} // namespace system_test
