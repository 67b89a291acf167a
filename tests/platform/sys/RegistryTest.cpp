#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace plat {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vnregXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_path = (m_folder / "registry.vnreg").string();
    }
    void TearDown() override
    {
        RegistryFile::setWriteHookForTesting(nullptr);
        fs::remove_all(m_folder);
    }

    // Text of a value read through a fresh store on the same file, or "<missing>".
    std::string readText(const std::string& keyPath, const std::string& name)
    {
        Registry registry(m_path);
        RegistryKey key;
        if (registry.openKey(RegistryKey::localMachine, keyPath, RegistryAccess::read, key) != RegistryResult::success)
            return "<missing>";
        RegistryValue value;
        if (registry.queryValue(key, name, value) != RegistryResult::success)
            return "<missing>";
        return std::string(value.data.begin(), value.data.end() - (value.data.empty() ? 0 : 1));
    }

    fs::path m_folder;
    std::string m_path;
};

// The store every row of the operation table starts from:
// localMachine\SOFTWARE\Acme { "" = "Def", Level = dword 7, Name = "Tool" } with subkeys
// Sub1\Deep and Sub2.
void prepare(Registry& registry, RegistryKey& acme)
{
    ASSERT_EQ(registry.createKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::all, acme),
        RegistryResult::success);
    ASSERT_EQ(registry.setText(acme, "", "Def"), RegistryResult::success);
    ASSERT_EQ(registry.setDword(acme, "Level", 7), RegistryResult::success);
    ASSERT_EQ(registry.setText(acme, "Name", "Tool"), RegistryResult::success);
    RegistryKey sub;
    ASSERT_EQ(registry.createKey(acme, "Sub1\\Deep", RegistryAccess::all, sub), RegistryResult::success);
    registry.closeKey(sub);
    ASSERT_EQ(registry.createKey(acme, "Sub2", RegistryAccess::all, sub), RegistryResult::success);
    registry.closeKey(sub);
}

struct OperationCase {
    const char* name;
    std::function<RegistryResult(Registry&, RegistryKey acme)> run;
    RegistryResult expected;
};

RegistryResult openPath(Registry& registry, RegistryKey parent, std::string_view path)
{
    RegistryKey key;
    return registry.openKey(parent, path, RegistryAccess::all, key);
}

RegistryResult queryWithBuffer(Registry& registry, RegistryKey key, std::string_view name, uint32_t size)
{
    std::vector<uint8_t> buffer(size + 1);
    return registry.queryValue(key, name, nullptr, buffer.data(), &size);
}

const OperationCase s_operations[] = {
    {"open keeps case out of the match", [](Registry& r, RegistryKey) { return openPath(r, RegistryKey::localMachine, "software\\ACME\\sub1"); }, RegistryResult::success},
    {"open skips empty components", [](Registry& r, RegistryKey) { return openPath(r, RegistryKey::localMachine, "\\SOFTWARE\\\\Acme\\"); }, RegistryResult::success},
    {"open of the empty path opens the key again", [](Registry& r, RegistryKey acme) { return openPath(r, acme, ""); }, RegistryResult::success},
    {"open of a missing key", [](Registry& r, RegistryKey) { return openPath(r, RegistryKey::localMachine, "SOFTWARE\\Nobody"); }, RegistryResult::fileNotFound},
    {"open does not look into other roots", [](Registry& r, RegistryKey) { return openPath(r, RegistryKey::currentUser, "SOFTWARE\\Acme"); }, RegistryResult::fileNotFound},
    {"open of an overlong name", [](Registry& r, RegistryKey acme) { return openPath(r, acme, std::string(256, 'k')); }, RegistryResult::nameTooLong},
    {"open below an unknown handle", [](Registry& r, RegistryKey) { return openPath(r, static_cast<RegistryKey>(4711), "x"); }, RegistryResult::invalidHandle},
    {"query a dword into 4 bytes", [](Registry& r, RegistryKey acme) { return queryWithBuffer(r, acme, "Level", 4); }, RegistryResult::success},
    {"query a text into a short buffer", [](Registry& r, RegistryKey acme) { return queryWithBuffer(r, acme, "Name", 4); }, RegistryResult::moreData},
    {"query a value name in another case", [](Registry& r, RegistryKey acme) { return queryWithBuffer(r, acme, "LEVEL", 4); }, RegistryResult::success},
    {"query the default value", [](Registry& r, RegistryKey acme) { return queryWithBuffer(r, acme, "", 4); }, RegistryResult::success},
    {"query a missing value", [](Registry& r, RegistryKey acme) { return queryWithBuffer(r, acme, "Nothing", 4); }, RegistryResult::fileNotFound},
    {"query with data but no size", [](Registry& r, RegistryKey acme) { uint8_t b[4]; return r.queryValue(acme, "Level", nullptr, b, nullptr); }, RegistryResult::invalidParameter},
    {"query the default value of a key without one", [](Registry& r, RegistryKey) { RegistryValue v; return r.queryValue(RegistryKey::users, "", v); }, RegistryResult::fileNotFound},
    {"set through a read-only handle", [](Registry& r, RegistryKey) {
         RegistryKey key;
         r.openKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::read, key);
         return r.setDword(key, "Level", 1); }, RegistryResult::accessDenied},
    {"set a value name too long", [](Registry& r, RegistryKey acme) { return r.setDword(acme, std::string(16384, 'v'), 1); }, RegistryResult::nameTooLong},
    {"set a value over the size limit", [](Registry& r, RegistryKey acme) {
         std::vector<uint8_t> big(registryLimits::maxValueSize + 1);
         return r.setValue(acme, "Big", RegistryValueType::binary, big.data(), static_cast<uint32_t>(big.size())); }, RegistryResult::dataTooLarge},
    {"set data null with a size", [](Registry& r, RegistryKey acme) { return r.setValue(acme, "x", RegistryValueType::binary, nullptr, 3); }, RegistryResult::invalidParameter},
    {"create below the depth limit", [](Registry& r, RegistryKey) {
         std::string path;
         for (size_t i = 0; i < registryLimits::maxKeyDepth; ++i)
             path += "k\\";
         RegistryKey key;
         return r.createKey(RegistryKey::currentUser, path, RegistryAccess::all, key); }, RegistryResult::success},
    {"create beyond the depth limit", [](Registry& r, RegistryKey) {
         std::string path;
         for (size_t i = 0; i <= registryLimits::maxKeyDepth; ++i)
             path += "k\\";
         RegistryKey key;
         return r.createKey(RegistryKey::currentUser, path, RegistryAccess::all, key); }, RegistryResult::keyTooDeep},
    {"enumerate past the last subkey", [](Registry& r, RegistryKey acme) { std::string n; return r.enumerateKey(acme, 2, n); }, RegistryResult::noMoreItems},
    {"enumerate past the last value", [](Registry& r, RegistryKey acme) { std::string n; return r.enumerateValue(acme, 3, n); }, RegistryResult::noMoreItems},
    {"delete a key that has subkeys", [](Registry& r, RegistryKey acme) { return r.deleteKey(acme, "Sub1"); }, RegistryResult::accessDenied},
    {"delete a key without subkeys", [](Registry& r, RegistryKey acme) { return r.deleteKey(acme, "sub2"); }, RegistryResult::success},
    {"delete a missing key", [](Registry& r, RegistryKey acme) { return r.deleteKey(acme, "Sub3"); }, RegistryResult::fileNotFound},
    {"delete a root", [](Registry& r, RegistryKey) { return r.deleteKey(RegistryKey::users, ""); }, RegistryResult::accessDenied},
    {"delete a tree", [](Registry& r, RegistryKey acme) { return r.deleteTree(acme, "Sub1"); }, RegistryResult::success},
    {"delete the tree holding the classes root", [](Registry& r, RegistryKey) { return r.deleteTree(RegistryKey::localMachine, "SOFTWARE"); }, RegistryResult::accessDenied},
    {"delete a value", [](Registry& r, RegistryKey acme) { return r.deleteValue(acme, "name"); }, RegistryResult::success},
    {"delete a missing value", [](Registry& r, RegistryKey acme) { return r.deleteValue(acme, "Other"); }, RegistryResult::fileNotFound},
    {"use a closed handle", [](Registry& r, RegistryKey acme) { r.closeKey(acme); return openPath(r, acme, ""); }, RegistryResult::invalidHandle},
    {"close an unknown handle", [](Registry& r, RegistryKey) { return r.closeKey(static_cast<RegistryKey>(999)); }, RegistryResult::invalidHandle},
    {"close a root", [](Registry& r, RegistryKey) { return r.closeKey(RegistryKey::localMachine); }, RegistryResult::success},
    {"use a handle whose key was deleted", [](Registry& r, RegistryKey acme) {
         RegistryKey sub;
         r.openKey(acme, "Sub2", RegistryAccess::all, sub);
         r.deleteKey(acme, "Sub2");
         return r.setDword(sub, "x", 1); }, RegistryResult::keyDeleted},
};

TEST_F(RegistryTest, OperationsAnswerThePlatformsResults)
{
    for (const auto& operation : s_operations) {
        SCOPED_TRACE(operation.name);
        fs::remove(m_path);
        Registry registry(m_path);
        RegistryKey acme;
        prepare(registry, acme);
        EXPECT_EQ(operation.run(registry, acme), operation.expected)
            << describe(operation.run(registry, acme));
    }
}

TEST_F(RegistryTest, ValuesKeepTypeAndBytes)
{
    Registry registry(m_path);
    RegistryKey acme;
    prepare(registry, acme);

    RegistryValueType type = RegistryValueType::none;
    uint8_t buffer[16] = {};
    uint32_t size = sizeof buffer;
    ASSERT_EQ(registry.queryValue(acme, "level", &type, buffer, &size), RegistryResult::success);
    EXPECT_EQ(type, RegistryValueType::dword);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(buffer[0], 7);

    // The size alone, and the size needed when the buffer is short.
    size = 0;
    EXPECT_EQ(registry.queryValue(acme, "Name", &type, nullptr, &size), RegistryResult::success);
    EXPECT_EQ(size, 5u);
    size = 2;
    EXPECT_EQ(registry.queryValue(acme, "Name", &type, buffer, &size), RegistryResult::moreData);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(type, RegistryValueType::text);

    // Setting replaces data and type; the value keeps its original name.
    const uint8_t two[] = {1, 2};
    ASSERT_EQ(registry.setValue(acme, "LEVEL", RegistryValueType::binary, two, 2), RegistryResult::success);
    RegistryValue value;
    ASSERT_EQ(registry.queryValue(acme, "Level", value), RegistryResult::success);
    EXPECT_EQ(value.type, RegistryValueType::binary);
    EXPECT_EQ(value.data, (std::vector<uint8_t>{1, 2}));
    std::string name;
    ASSERT_EQ(registry.enumerateValue(acme, 1, name), RegistryResult::success);
    EXPECT_EQ(name, "Level");

    // An empty text is one zero byte; a value may have no data at all.
    ASSERT_EQ(registry.setText(acme, "Empty", ""), RegistryResult::success);
    ASSERT_EQ(registry.queryValue(acme, "Empty", value), RegistryResult::success);
    EXPECT_EQ(value.data, (std::vector<uint8_t>{0}));
    ASSERT_EQ(registry.setValue(acme, "Nothing", RegistryValueType::none, nullptr, 0), RegistryResult::success);
    ASSERT_EQ(registry.queryValue(acme, "Nothing", value), RegistryResult::success);
    EXPECT_TRUE(value.data.empty());

    // Deleting a value removes only that one.
    ASSERT_EQ(registry.deleteValue(acme, "EMPTY"), RegistryResult::success);
    EXPECT_EQ(registry.queryValue(acme, "Empty", value), RegistryResult::fileNotFound);
    EXPECT_EQ(registry.queryValue(acme, "Nothing", value), RegistryResult::success);
}

TEST_F(RegistryTest, KeysKeepTheirCaseAndEnumerateInNameOrder)
{
    Registry registry(m_path);
    RegistryKey parent, key;
    RegistryDisposition disposition;
    ASSERT_EQ(registry.createKey(RegistryKey::currentUser, "Order", RegistryAccess::all, parent, &disposition),
        RegistryResult::success);
    EXPECT_EQ(disposition, RegistryDisposition::createdNew);
    for (const char* name : {"Gamma", "alpha", "Beta"}) {
        ASSERT_EQ(registry.createKey(parent, name, RegistryAccess::all, key), RegistryResult::success);
        registry.closeKey(key);
    }
    ASSERT_EQ(registry.createKey(parent, "ALPHA", RegistryAccess::all, key, &disposition), RegistryResult::success);
    EXPECT_EQ(disposition, RegistryDisposition::openedExisting);

    std::vector<std::string> names;
    std::string name;
    for (uint32_t i = 0; registry.enumerateKey(parent, i, name) == RegistryResult::success; ++i)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
}

TEST_F(RegistryTest, ClassesRootIsTheClassesKeyOfTheMachine)
{
    Registry registry(m_path);
    RegistryKey key;
    ASSERT_EQ(registry.createKey(RegistryKey::classesRoot, "CLSID\\{0A}\\InprocServer32", RegistryAccess::all, key),
        RegistryResult::success);
    ASSERT_EQ(registry.setText(key, "", "/lib/x.so"), RegistryResult::success);
    registry.closeKey(key);
    EXPECT_EQ(readText("SOFTWARE\\Classes\\clsid\\{0a}\\InprocServer32", ""), "/lib/x.so");
}

// Registration writes keys with default values; unregistration removes trees one subkey at a
// time through enumeration at index 0, as the servers do.
TEST_F(RegistryTest, RegistrationTreesWriteAndRemove)
{
    Registry registry(m_path);
    const char* keys[] = {"CLSID\\{AB}", "CLSID\\{AB}\\InprocServer32", "CLSID\\{AB}\\ProgID", "Demo.Main",
        "Demo.Main\\CLSID", "Demo.Main\\CurVer"};
    for (const char* path : keys) {
        RegistryKey key;
        ASSERT_EQ(registry.createKey(RegistryKey::classesRoot, path, RegistryAccess::all, key), RegistryResult::success);
        ASSERT_EQ(registry.setText(key, "", path), RegistryResult::success);
        registry.closeKey(key);
    }
    std::function<RegistryResult(RegistryKey, const std::string&)> removeTree = [&](RegistryKey parent,
                                                                                    const std::string& name) {
        RegistryKey key;
        if (RegistryResult r = registry.openKey(parent, name, RegistryAccess::all, key); r != RegistryResult::success)
            return r;
        std::string child;
        while (registry.enumerateKey(key, 0, child) == RegistryResult::success) {
            if (RegistryResult r = removeTree(key, child); r != RegistryResult::success) {
                registry.closeKey(key);
                return r;
            }
        }
        registry.closeKey(key);
        return registry.deleteKey(parent, name);
    };
    EXPECT_EQ(removeTree(RegistryKey::classesRoot, "CLSID\\{AB}"), RegistryResult::success);
    EXPECT_EQ(removeTree(RegistryKey::classesRoot, "Demo.Main"), RegistryResult::success);
    EXPECT_EQ(openPath(registry, RegistryKey::classesRoot, "Demo.Main"), RegistryResult::fileNotFound);
    EXPECT_EQ(openPath(registry, RegistryKey::classesRoot, "CLSID"), RegistryResult::success);
    EXPECT_EQ(openPath(registry, RegistryKey::classesRoot, "CLSID\\{AB}"), RegistryResult::fileNotFound);
}

TEST_F(RegistryTest, PersistsAcrossReopenAndSeesOtherWriters)
{
    {
        Registry registry(m_path);
        RegistryKey acme;
        prepare(registry, acme);
        ASSERT_EQ(registry.setText(acme, "Word", "r\xE9sum\xE9"), RegistryResult::success);
    }
    EXPECT_EQ(readText("SOFTWARE\\Acme", "Word"), "r\xE9sum\xE9");
    EXPECT_EQ(readText("software\\acme", "NAME"), "Tool");

    // A store that has already read the file picks up a change another store made.
    Registry first(m_path);
    Registry second(m_path);
    EXPECT_EQ(readText("SOFTWARE\\Acme", "Later"), "<missing>");
    RegistryKey firstKey, secondKey;
    ASSERT_EQ(first.openKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::all, firstKey),
        RegistryResult::success);
    ASSERT_EQ(second.openKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::all, secondKey),
        RegistryResult::success);
    ASSERT_EQ(second.setText(secondKey, "Later", "yes"), RegistryResult::success);
    RegistryValue value;
    ASSERT_EQ(first.queryValue(firstKey, "Later", value), RegistryResult::success);
    EXPECT_EQ(value.data, bytesOf(std::string_view("yes", 4)));
    // A key deleted by the other store is gone for this one's handle.
    ASSERT_EQ(second.deleteTree(RegistryKey::localMachine, "SOFTWARE\\Acme"), RegistryResult::success);
    EXPECT_EQ(first.queryValue(firstKey, "Later", value), RegistryResult::keyDeleted);
}

TEST_F(RegistryTest, KeyNamesNeverBecomePaths)
{
    Registry registry(m_path);
    RegistryKey key;
    for (const char* name : {"..\\..\\escape", "/tmp/outside", "a/../../b", "con", "."}) {
        ASSERT_EQ(registry.createKey(RegistryKey::currentUser, name, RegistryAccess::all, key), RegistryResult::success)
            << name;
        registry.closeKey(key);
    }
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(m_folder))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"registry.vnreg", "registry.vnreg.lock"}));
    EXPECT_EQ(openPath(registry, RegistryKey::currentUser, "a/../../b"), RegistryResult::success);
}

TEST_F(RegistryTest, FailedWriteLeavesTheOldFileAndTheOldValues)
{
    Registry registry(m_path);
    RegistryKey acme;
    prepare(registry, acme);
    const std::vector<uint8_t> before = readFile(m_path);

    for (auto failing : {RegistryFile::WriteStep::createTemporary, RegistryFile::WriteStep::writeTemporary,
             RegistryFile::WriteStep::renameTemporary}) {
        SCOPED_TRACE(static_cast<int>(failing));
        RegistryFile::setWriteHookForTesting([failing](RegistryFile::WriteStep step) { return step != failing; });
        testing::internal::CaptureStderr();
        EXPECT_EQ(registry.setText(acme, "Name", "Changed"), RegistryResult::cannotWrite);
        RegistryKey created;
        EXPECT_EQ(registry.createKey(acme, "New", RegistryAccess::all, created), RegistryResult::cannotWrite);
        // The reason is told once.
        const std::string told = testing::internal::GetCapturedStderr();
        if (failing == RegistryFile::WriteStep::createTemporary)
            EXPECT_EQ(told, "registry: cannot write " + m_path + ": Input/output error\n");
        else
            EXPECT_EQ(told, "");
        RegistryFile::setWriteHookForTesting(nullptr);

        EXPECT_EQ(readFile(m_path), before);
        EXPECT_FALSE(fs::exists(m_path + ".tmp"));
        // The failed change is not seen, neither by this store nor by a fresh one.
        RegistryValue value;
        ASSERT_EQ(registry.queryValue(acme, "Name", value), RegistryResult::success);
        EXPECT_EQ(value.data, bytesOf(std::string_view("Tool", 5)));
        EXPECT_EQ(openPath(registry, acme, "New"), RegistryResult::fileNotFound);
        EXPECT_EQ(readText("SOFTWARE\\Acme", "Name"), "Tool");
    }
    EXPECT_EQ(registry.setText(acme, "Name", "Changed"), RegistryResult::success);
    EXPECT_EQ(readText("SOFTWARE\\Acme", "Name"), "Changed");
}

// A process that dies after writing the new file, as it was about to take the old one's place.
TEST_F(RegistryTest, CrashBeforeRenameLeavesTheOldFile)
{
    // The programs' data folder (their passing folder) in the test's own.
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string saved = savedData ? savedData : "";
    ::setenv("XDG_DATA_HOME", (m_folder / "data").c_str(), 1);
    const fs::path passing = m_folder / "data" / "vandrel" / "replacing";
    {
        Registry registry(m_path);
        RegistryKey acme;
        prepare(registry, acme);
    }
    const std::vector<uint8_t> before = readFile(m_path);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RegistryFile::setWriteHookForTesting([](RegistryFile::WriteStep step) {
            if (step == RegistryFile::WriteStep::renameTemporary)
                ::_exit(3);
            return true;
        });
        Registry registry(m_path);
        RegistryKey acme;
        registry.openKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::all, acme);
        registry.setText(acme, "Name", "Half");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3);  // it did die in mid-write
    // Nothing beside the old file; the new one, whole, under its passing name.
    std::vector<fs::path> beside;
    for (const auto& entry : fs::directory_iterator(m_folder))
        if (entry.path().filename().string().rfind(".registry.vnreg.", 0) == 0)
            beside.push_back(entry.path());
    EXPECT_EQ(beside.size(), 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(passing), fs::directory_iterator()), 1);
    EXPECT_EQ(readFile(m_path), before);
    EXPECT_EQ(readText("SOFTWARE\\Acme", "Name"), "Tool");

    // The dead writer's lock is gone and its leftover does not stand in the way.
    Registry registry(m_path);
    RegistryKey acme;
    ASSERT_EQ(registry.openKey(RegistryKey::localMachine, "SOFTWARE\\Acme", RegistryAccess::all, acme),
        RegistryResult::success);
    EXPECT_EQ(registry.setText(acme, "Name", "Whole"), RegistryResult::success);
    EXPECT_EQ(readText("SOFTWARE\\Acme", "Name"), "Whole");
    // That write removed what the dead one left (and the passing folder, once empty).
    std::error_code gone;
    EXPECT_EQ(std::distance(fs::directory_iterator(passing, gone), fs::directory_iterator()), 0);
    if (savedData)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(RegistryTest, ConcurrentProcessesKeepEachOthersChanges)
{
    constexpr int processes = 3;
    constexpr int valuesEach = 15;
    Registry parent(m_path);
    RegistryKey shared;
    ASSERT_EQ(parent.createKey(RegistryKey::localMachine, "Shared", RegistryAccess::all, shared),
        RegistryResult::success);

    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = false;
            {
                // Its end writes what a lock held too long kept.
                Registry registry(m_path);
                RegistryKey key;
                ok = registry.openKey(RegistryKey::localMachine, "Shared", RegistryAccess::all, key)
                    == RegistryResult::success;
                for (int i = 0; ok && i < valuesEach; ++i) {
                    std::string name = "p" + std::to_string(p) + "_" + std::to_string(i);
                    ok = registry.setDword(key, name, static_cast<uint32_t>(p * 100 + i)) == RegistryResult::success;
                    RegistryKey sub;
                    ok = ok && registry.createKey(key, name, RegistryAccess::all, sub) == RegistryResult::success;
                }
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < processes; ++p) {
        for (int i = 0; i < valuesEach; ++i) {
            std::string name = "p" + std::to_string(p) + "_" + std::to_string(i);
            uint8_t bytes[4] = {};
            uint32_t size = 4;
            ASSERT_EQ(parent.queryValue(shared, name, nullptr, bytes, &size), RegistryResult::success) << name;
            EXPECT_EQ(bytes[0] | bytes[1] << 8, p * 100 + i);
            EXPECT_EQ(openPath(parent, shared, name), RegistryResult::success) << name;
        }
    }
}

// Damaged files are set aside with a message and the store starts empty and usable.
TEST_F(RegistryTest, DamagedFileIsKeptAsideAndAFreshStoreStarts)
{
    std::vector<uint8_t> valid;
    {
        Registry registry(m_path);
        RegistryKey acme;
        prepare(registry, acme);
        valid = readFile(m_path);
    }
    auto withHeader = [&](std::vector<uint8_t> payload) {
        std::vector<uint8_t> file = {'V', 'N', 'R', 'G', 1, 0, 0, 0};
        uint32_t length = static_cast<uint32_t>(payload.size());
        uint32_t crc = RegistryTree::checksum(payload.data(), payload.size());
        for (uint32_t v : {length, crc})
            for (int i = 0; i < 4; ++i)
                file.push_back(static_cast<uint8_t>(v >> (8 * i)));
        file.insert(file.end(), payload.begin(), payload.end());
        return file;
    };
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages = {
        {"text instead of a registry", bytesOf("[HKEY_LOCAL_MACHINE]\nx=1\n")},
        {"truncated", std::vector<uint8_t>(valid.begin(), valid.begin() + valid.size() / 2)},
        {"one byte changed", [&] { auto b = valid; b[b.size() - 3] ^= 0x40; return b; }()},
        {"unknown version", [&] { auto b = valid; b[4] = 9; return b; }()},
        {"huge value count", withHeader({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge name length", withHeader({0xFF, 0xFF, 0xFF, 0x7F})},
        {"payload ends early", withHeader({0, 0, 0, 0, 0, 0, 0, 0})},
        {"empty file", {}},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove(entry.path());
        writeFile(m_path, damage.bytes);

        testing::internal::CaptureStderr();
        Registry registry(m_path);
        EXPECT_EQ(openPath(registry, RegistryKey::localMachine, "SOFTWARE\\Acme"), RegistryResult::fileNotFound);
        std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("is damaged"), std::string::npos) << message;

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(m_folder))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), damage.bytes);
        EXPECT_NE(message.find(aside[0].filename().string()), std::string::npos) << message;

        RegistryKey key;
        ASSERT_EQ(registry.createKey(RegistryKey::localMachine, "Fresh", RegistryAccess::all, key),
            RegistryResult::success);
        ASSERT_EQ(registry.setText(key, "", "new"), RegistryResult::success);
        EXPECT_EQ(readText("Fresh", ""), "new");
    }
}

// Two stores of one process on one file, used from two threads at once.
TEST_F(RegistryTest, ThreadsOfOneProcessKeepEachOthersChanges)
{
    Registry shared(m_path);
    Registry other(m_path);
    auto writer = [&](Registry& registry, const std::string& prefix) {
        RegistryKey key;
        ASSERT_EQ(registry.createKey(RegistryKey::users, "Threads", RegistryAccess::all, key), RegistryResult::success);
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(registry.setDword(key, prefix + std::to_string(i), static_cast<uint32_t>(i)),
                RegistryResult::success);
    };
    std::thread first(writer, std::ref(shared), "a");
    std::thread second(writer, std::ref(shared), "b");
    std::thread third(writer, std::ref(other), "c");
    first.join();
    second.join();
    third.join();
    Registry fresh(m_path);
    RegistryKey key;
    ASSERT_EQ(fresh.openKey(RegistryKey::users, "Threads", RegistryAccess::read, key), RegistryResult::success);
    std::string name;
    uint32_t count = 0;
    while (fresh.enumerateValue(key, count, name) == RegistryResult::success)
        ++count;
    EXPECT_EQ(count, 30u);
}

TEST_F(RegistryTest, ProcessStoreFollowsTheEnvironment)
{
    std::string path = (m_folder / "new" / "folder" / "from-env.vnreg").string();
    const char* oldRegistry = std::getenv("VN_REGISTRY");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    std::string savedRegistry = oldRegistry ? oldRegistry : "", savedData = oldData ? oldData : "";
    ::setenv("VN_REGISTRY", path.c_str(), 1);
    EXPECT_EQ(Registry::defaultFilePath(), path);
    ::unsetenv("VN_REGISTRY");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Registry::defaultFilePath(), "/data/home/vandrel/registry.vnreg");
    ::unsetenv("XDG_DATA_HOME");
    if (oldRegistry)
        ::setenv("VN_REGISTRY", savedRegistry.c_str(), 1);
    if (oldData)
        ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);

    Registry::useProcessFile(path);
    EXPECT_EQ(Registry::process().filePath(), path);
    RegistryKey key;
    ASSERT_EQ(Registry::process().createKey(RegistryKey::users, "x", RegistryAccess::all, key),
        RegistryResult::success);
    EXPECT_TRUE(fs::exists(path));
    Registry::useProcessFile(m_path);
    EXPECT_EQ(Registry::process().closeKey(key), RegistryResult::invalidHandle);
}

}  // namespace
}  // namespace plat
