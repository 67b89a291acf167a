#include "platform/com/Bstr.h"
#include "platform/com/CompoundFile.h"
#include "platform/com/Persist.h"
#include "platform/com/Storage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace plat;

namespace {

std::vector<uint8_t> pattern(size_t size, int multiplier, int offset, int modulus)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t((i * multiplier + offset) % modulus);
    return bytes;
}

void writeStream(IStorage* storage, const char16_t* name, const std::vector<uint8_t>& bytes)
{
    InterfacePtr<IStream> stream;
    ASSERT_EQ(storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.receive()), S_OK);
    uint32_t written = 0;
    ASSERT_EQ(stream->Write(bytes.data(), uint32_t(bytes.size()), &written), S_OK);
    EXPECT_EQ(written, bytes.size());
}

std::vector<uint8_t> readStream(IStorage* storage, const char16_t* name, HRESULT* status = nullptr)
{
    std::vector<uint8_t> bytes;
    InterfacePtr<IStream> stream;
    HRESULT result = storage->OpenStream(name, STGM_READ | STGM_SHARE_EXCLUSIVE, stream.receive());
    if (succeeded(result))
        result = readAll(stream.get(), bytes);
    if (status)
        *status = result;
    else
        EXPECT_EQ(result, S_OK) << utf16ToUtf8(name);
    return bytes;
}

std::vector<uint8_t> loadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opens the bytes and reads every stream of every storage; the first failure, or S_OK.
HRESULT walkEverything(const std::vector<uint8_t>& file)
{
    auto bytes = createLockBytesOnStore(std::make_shared<VectorByteStore>(file));
    InterfacePtr<IStorage> root;
    HRESULT status = openStorageOnLockBytes(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, root.receive());
    if (failed(status))
        return status;
    std::function<HRESULT(IStorage*)> walk = [&](IStorage* storage) -> HRESULT {
        std::vector<StatStg> elements;
        HRESULT result = storage->Elements(&elements);
        for (const StatStg& element : elements) {
            if (failed(result))
                break;
            if (element.type == STGTY_STORAGE) {
                InterfacePtr<IStorage> child;
                result = storage->OpenStorage(element.name.c_str(), STGM_READ, child.receive());
                if (succeeded(result))
                    result = walk(child.get());
            } else {
                readStream(storage, element.name.c_str(), &result);
            }
        }
        return result;
    };
    return walk(root.get());
}

// A document with small, large and empty streams, a sub-storage and a storage with many
// entries (a deeper sibling tree).
std::vector<uint8_t> sampleDocument()
{
    auto block = std::make_shared<VectorByteStore>();
    {
        auto bytes = createLockBytesOnStore(block);
        InterfacePtr<IStorage> root;
        EXPECT_EQ(createStorageOnLockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.receive()), S_OK);
        writeStream(root.get(), u"Contents", pattern(1000, 7, 0, 251));
        writeStream(root.get(), u"Big", pattern(10000, 13, 5, 256));
        writeStream(root.get(), u"Empty", {});
        writeStream(root.get(), u"Exactly4096", pattern(4096, 3, 1, 256));
        InterfacePtr<IStorage> sub;
        EXPECT_EQ(root->CreateStorage(u"Sub", STGM_CREATE | STGM_READWRITE, sub.receive()), S_OK);
        writeStream(sub.get(), u"Inner", { 'i', 'n', 'n', 'e', 'r' });
        InterfacePtr<IStorage> many;
        EXPECT_EQ(root->CreateStorage(u"Many", STGM_CREATE | STGM_READWRITE, many.receive()), S_OK);
        for (int i = 0; i < 23; ++i) {
            std::u16string name = u"Entry" + utf8ToUtf16(std::to_string(i));
            writeStream(many.get(), name.c_str(), pattern(size_t(i * 10), 1, i, 256));
        }
    }
    return block->bytes();
}

} // namespace

TEST(CompoundFile, WrittenAndReadBack)
{
    std::vector<uint8_t> file = sampleDocument();
    ASSERT_GE(file.size(), 512u);
    EXPECT_EQ(file.size() % 512, 0u);
    auto bytes = createLockBytesOnStore(std::make_shared<VectorByteStore>(file));
    InterfacePtr<IStorage> root;
    ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, root.receive()), S_OK);
    EXPECT_EQ(readStream(root.get(), u"Contents"), pattern(1000, 7, 0, 251));
    EXPECT_EQ(readStream(root.get(), u"big"), pattern(10000, 13, 5, 256)); // names ignore case
    EXPECT_EQ(readStream(root.get(), u"Exactly4096"), pattern(4096, 3, 1, 256));
    EXPECT_TRUE(readStream(root.get(), u"Empty").empty());

    std::vector<StatStg> elements;
    ASSERT_EQ(root->Elements(&elements), S_OK);
    std::vector<std::u16string> names;
    for (const StatStg& element : elements)
        names.push_back(element.name);
    // Name order: shorter names first, then by upper-case characters.
    EXPECT_EQ(names, (std::vector<std::u16string> { u"Big", u"Sub", u"Many", u"Empty", u"Contents", u"Exactly4096" }));

    InterfacePtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"Sub", STGM_READ, sub.receive()), S_OK);
    EXPECT_EQ(readStream(sub.get(), u"Inner"), (std::vector<uint8_t> { 'i', 'n', 'n', 'e', 'r' }));
    InterfacePtr<IStorage> many;
    ASSERT_EQ(root->OpenStorage(u"Many", STGM_READ, many.receive()), S_OK);
    ASSERT_EQ(many->Elements(&elements), S_OK);
    EXPECT_EQ(elements.size(), 23u);
    for (int i = 0; i < 23; ++i) {
        std::u16string name = u"Entry" + utf8ToUtf16(std::to_string(i));
        EXPECT_EQ(readStream(many.get(), name.c_str()), pattern(size_t(i * 10), 1, i, 256)) << i;
    }
}

TEST(CompoundFile, SeeksAndPartialReads)
{
    std::vector<uint8_t> file = sampleDocument();
    auto bytes = createLockBytesOnStore(std::make_shared<VectorByteStore>(file));
    InterfacePtr<IStorage> root;
    ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READ, root.receive()), S_OK);
    std::vector<uint8_t> expected = pattern(10000, 13, 5, 256);
    InterfacePtr<IStream> stream;
    ASSERT_EQ(root->OpenStream(u"Big", STGM_READ, stream.receive()), S_OK);
    uint64_t position = 0;
    ASSERT_EQ(stream->Seek(-100, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 9900u);
    uint8_t buffer[300];
    uint32_t read = 0;
    ASSERT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
    ASSERT_EQ(read, 100u); // only what is left
    EXPECT_TRUE(std::equal(buffer, buffer + 100, expected.begin() + 9900));
    ASSERT_EQ(stream->Seek(511, STREAM_SEEK_SET, nullptr), S_OK); // across a sector boundary
    ASSERT_EQ(stream->Read(buffer, 2, &read), S_OK);
    EXPECT_EQ(buffer[0], expected[511]);
    EXPECT_EQ(buffer[1], expected[512]);
    EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    uint32_t written = 0;
    EXPECT_EQ(stream->Write(buffer, 1, &written), STG_E_ACCESSDENIED);
    StatStg stat;
    ASSERT_EQ(stream->Stat(&stat), S_OK);
    EXPECT_EQ(stat.size, 10000u);
}

TEST(CompoundFile, ReadsAFileMadeByAnotherImplementation)
{
    std::vector<uint8_t> file = loadFile(std::string(PLATCOM_FIXTURES) + "/gsf-made.cfb");
    ASSERT_FALSE(file.empty());
    auto bytes = createLockBytesOnStore(std::make_shared<VectorByteStore>(file));
    InterfacePtr<IStorage> root;
    ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, root.receive()), S_OK);
    EXPECT_EQ(readStream(root.get(), u"Contents"), pattern(1000, 7, 0, 251));
    EXPECT_EQ(readStream(root.get(), u"Big"), pattern(10000, 13, 5, 256));
    EXPECT_TRUE(readStream(root.get(), u"Empty").empty());
    InterfacePtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"Sub", STGM_READ, sub.receive()), S_OK);
    std::vector<uint8_t> inner = readStream(sub.get(), u"Inner");
    EXPECT_EQ(std::string(inner.begin(), inner.end()), "inner stream text");
}

TEST(CompoundFile, ReadsVersionFour)
{
    // Built byte by byte: 4096-byte sectors, one FAT sector, one directory sector, and a
    // 4100-byte "Contents" stream in sectors 2 and 3.
    std::vector<uint8_t> file = loadFile(std::string(PLATCOM_FIXTURES) + "/handmade-v4.cfb");
    ASSERT_EQ(file.size(), 5u * 4096);
    auto bytes = createLockBytesOnStore(std::make_shared<VectorByteStore>(file));
    InterfacePtr<IStorage> root;
    ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READ, root.receive()), S_OK);
    EXPECT_EQ(readStream(root.get(), u"Contents"), pattern(4100, 5, 0, 256));
}

TEST(CompoundFile, LargeStreamsUseTheAllocationTableExtension)
{
    // Over 109 FAT sectors (7 MB of 512-byte sectors): the FAT is listed through DIFAT sectors.
    const size_t size = 8 * 1024 * 1024 + 123;
    std::vector<uint8_t> large = pattern(size, 31, 7, 253);
    auto block = std::make_shared<VectorByteStore>();
    {
        auto bytes = createLockBytesOnStore(block);
        InterfacePtr<IStorage> root;
        ASSERT_EQ(createStorageOnLockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE, root.receive()), S_OK);
        writeStream(root.get(), u"Large", large);
        writeStream(root.get(), u"Small", { 1, 2, 3 });
        ASSERT_EQ(root->Commit(0), S_OK);
    }
    const std::vector<uint8_t>& file = block->bytes();
    uint32_t difatCount = uint32_t(file[0x48]) | uint32_t(file[0x49]) << 8;
    EXPECT_GE(difatCount, 1u);
    auto bytes = createLockBytesOnStore(block);
    InterfacePtr<IStorage> root;
    ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READ, root.receive()), S_OK);
    EXPECT_EQ(readStream(root.get(), u"Large"), large);
    EXPECT_EQ(readStream(root.get(), u"Small"), (std::vector<uint8_t> { 1, 2, 3 }));
}

TEST(CompoundFile, OpenedForWritingKeepsTheRest)
{
    auto block = std::make_shared<VectorByteStore>(sampleDocument());
    {
        auto bytes = createLockBytesOnStore(block);
        InterfacePtr<IStorage> root;
        ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.receive()), S_OK);
        InterfacePtr<IStream> stream;
        ASSERT_EQ(root->OpenStream(u"Contents", STGM_READWRITE, stream.receive()), S_OK);
        ASSERT_EQ(stream->Seek(0, STREAM_SEEK_END, nullptr), S_OK);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write("tail", 4, &written), S_OK);
        ASSERT_EQ(root->DestroyElement(u"Big"), S_OK);
        EXPECT_EQ(root->DestroyElement(u"Big"), STG_E_FILENOTFOUND);
    } // released: written back
    auto bytes = createLockBytesOnStore(block);
    InterfacePtr<IStorage> root;
    ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READ, root.receive()), S_OK);
    std::vector<uint8_t> expected = pattern(1000, 7, 0, 251);
    expected.insert(expected.end(), { 't', 'a', 'i', 'l' });
    EXPECT_EQ(readStream(root.get(), u"Contents"), expected);
    HRESULT status = S_OK;
    readStream(root.get(), u"Big", &status);
    EXPECT_EQ(status, STG_E_FILENOTFOUND);
    InterfacePtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"Sub", STGM_READ, sub.receive()), S_OK);
    EXPECT_EQ(readStream(sub.get(), u"Inner").size(), 5u);
}

TEST(CompoundFile, ElementRules)
{
    auto bytes = createLockBytesOnStore(std::make_shared<VectorByteStore>());
    InterfacePtr<IStorage> root;
    ASSERT_EQ(createStorageOnLockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE, root.receive()), S_OK);
    InterfacePtr<IStream> stream;
    for (const char16_t* name : { u"", u"a/b", u"a\\b", u"a:b", u"a!b", u"abcdefghijklmnopqrstuvwxyz123456" })
        EXPECT_EQ(root->CreateStream(name, STGM_READWRITE, stream.receive()), STG_E_INVALIDNAME) << utf16ToUtf8(name);
    EXPECT_EQ(root->CreateStream(u"abcdefghijklmnopqrstuvwxyz12345", STGM_READWRITE, stream.receive()), S_OK); // 31 characters
    ASSERT_EQ(root->CreateStream(u"Once", STGM_READWRITE, stream.receive()), S_OK);
    EXPECT_EQ(root->CreateStream(u"ONCE", STGM_READWRITE, stream.receive()), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->CreateStream(u"ONCE", STGM_CREATE | STGM_READWRITE, stream.receive()), S_OK);
    EXPECT_EQ(root->OpenStream(u"Missing", STGM_READ, stream.receive()), STG_E_FILENOTFOUND);
    InterfacePtr<IStorage> storage;
    EXPECT_EQ(root->OpenStorage(u"Once", STGM_READ, storage.receive()), STG_E_FILENOTFOUND); // a stream, not a storage
    EXPECT_EQ(createStorageOnLockBytes(bytes.get(), STGM_READ, storage.receive()), STG_E_INVALIDFLAG);
}

TEST(CompoundFile, OnFiles)
{
    char folder[] = "/tmp/platcom-storage-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string path = std::string(folder) + "/document.cfb";
    {
        InterfacePtr<IStorage> root;
        ASSERT_EQ(createStorageFile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.receive()), S_OK);
        writeStream(root.get(), u"Contents", pattern(5000, 3, 2, 256));
    }
    InterfacePtr<IStorage> root;
    ASSERT_EQ(openStorageFile(path, STGM_READ | STGM_TRANSACTED, root.receive()), S_OK);
    EXPECT_EQ(readStream(root.get(), u"Contents"), pattern(5000, 3, 2, 256));
    root.reset();

    // A path in the platform's form, on a drive mapped to the folder, names the same file.
    setenv("VN_DRIVE_Q", folder, 1);
    ASSERT_EQ(openStorageFile("Q:\\DOCUMENT.CFB", STGM_READ, root.receive()), S_OK);
    EXPECT_EQ(readStream(root.get(), u"Contents").size(), 5000u);
    root.reset();
    unsetenv("VN_DRIVE_Q");

    EXPECT_EQ(openStorageFile(std::string(folder) + "/missing.cfb", STGM_READ, root.receive()), STG_E_FILENOTFOUND);
    EXPECT_EQ(openStorageFile("", STGM_READ, root.receive()), STG_E_PATHNOTFOUND);
    EXPECT_EQ(openStorageFile(folder, STGM_READ, root.receive()), STG_E_FILENOTFOUND); // a folder
    std::string plain = std::string(folder) + "/plain.txt";
    std::ofstream(plain) << "not a compound file";
    EXPECT_EQ(openStorageFile(plain, STGM_READ, root.receive()), STG_E_INVALIDHEADER);
    std::filesystem::remove_all(folder);
}

namespace {

void put32(std::vector<uint8_t>& file, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[offset + i] = uint8_t(value >> (8 * i));
}

// Offsets in the sample document, found from its header.
size_t sectorOffset(uint32_t sector)
{
    return 512 + size_t(sector) * 512;
}

uint32_t get32(const std::vector<uint8_t>& file, size_t offset)
{
    return uint32_t(file[offset]) | uint32_t(file[offset + 1]) << 8 | uint32_t(file[offset + 2]) << 16 | uint32_t(file[offset + 3]) << 24;
}

} // namespace

// Damaged files: each must fail cleanly (at open or at the read of the damaged stream).
TEST(CompoundFile, DamagedFilesFailCleanly)
{
    const std::vector<uint8_t> good = sampleDocument();
    ASSERT_EQ(walkEverything(good), S_OK);
    const uint32_t firstFat = get32(good, 0x4C);
    const uint32_t firstDirectory = get32(good, 0x30);
    const size_t directory = sectorOffset(firstDirectory);
    struct Damage {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    const Damage damages[] = {
        { "signature", [](std::vector<uint8_t>& f) { f[0] = 0; } },
        { "byte order", [](std::vector<uint8_t>& f) { f[0x1C] = 0; } },
        { "sector shift", [](std::vector<uint8_t>& f) { f[0x1E] = 20; } },
        { "version 4 with small sectors", [](std::vector<uint8_t>& f) { f[0x1A] = 4; } },
        { "FAT count beyond the file", [](std::vector<uint8_t>& f) { put32(f, 0x2C, 0x10000000); } },
        { "FAT sector beyond the file", [](std::vector<uint8_t>& f) { put32(f, 0x4C, 0x00FFFFFF); } },
        { "directory beyond the file", [](std::vector<uint8_t>& f) { put32(f, 0x30, 0x7FFFFFFF); } },
        { "directory chain loops", [&](std::vector<uint8_t>& f) { put32(f, sectorOffset(firstFat) + 4 * firstDirectory, firstDirectory); } },
        { "DIFAT chain loops", [&](std::vector<uint8_t>& f) {
             put32(f, 0x2C, 200);
             put32(f, 0x44, firstFat);
             put32(f, 0x48, 1);
         } },
        { "root entry type", [&](std::vector<uint8_t>& f) { f[directory + 0x42] = 2; } },
        { "name length odd", [&](std::vector<uint8_t>& f) { f[directory + 128 + 0x40] = 9; } },
        { "name length too long", [&](std::vector<uint8_t>& f) { f[directory + 128 + 0x40] = 200; } },
        { "child points at root", [&](std::vector<uint8_t>& f) { put32(f, directory + 0x4C, 0); } },
        { "sibling cycle", [&](std::vector<uint8_t>& f) {
             uint32_t top = get32(f, directory + 0x4C);
             put32(f, directory + top * 128 + 0x44, top);
         } },
        { "child index beyond directory", [&](std::vector<uint8_t>& f) { put32(f, directory + 0x4C, 100000); } },
        { "huge stream size", [&](std::vector<uint8_t>& f) {
             for (uint32_t i = 1; i < 8; ++i) {
                 if (f[directory + i * 128 + 0x42] == 2)
                     put32(f, directory + i * 128 + 0x78, 0xFFFFFFF0);
             }
         } },
        { "mini stream size beyond the file", [&](std::vector<uint8_t>& f) { put32(f, directory + 0x78, 0x7FFFFFFF); } },
        { "stream start beyond the file", [&](std::vector<uint8_t>& f) {
             for (uint32_t i = 1; i < 8; ++i) {
                 if (f[directory + i * 128 + 0x42] == 2 && get32(f, directory + i * 128 + 0x78) >= 4096)
                     put32(f, directory + i * 128 + 0x74, 0x00FFFFFF);
             }
         } },
        { "FAT entries all loop", [&](std::vector<uint8_t>& f) {
             for (uint32_t i = 0; i < 128; ++i) {
                 uint32_t value = get32(f, sectorOffset(firstFat) + 4 * i);
                 if (value < 0xFFFFFFF0 && value != firstDirectory)
                     put32(f, sectorOffset(firstFat) + 4 * i, i);
             }
         } },
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> file = good;
        damage.apply(file);
        HRESULT status = walkEverything(file);
        EXPECT_TRUE(failed(status)) << damage.name;
        EXPECT_TRUE(status == STG_E_DOCFILECORRUPT || status == STG_E_INVALIDHEADER) << damage.name << " " << std::hex << status;
    }
}

TEST(CompoundFile, TruncatedFilesFailCleanly)
{
    const std::vector<uint8_t> good = sampleDocument();
    for (size_t length = 0; length < good.size(); length += 97) {
        std::vector<uint8_t> file(good.begin(), good.begin() + std::ptrdiff_t(length));
        HRESULT status = walkEverything(file);
        // A cut inside the last sectors may still leave every stream whole; any damage is an error.
        if (failed(status)) {
            EXPECT_TRUE(status == STG_E_DOCFILECORRUPT || status == STG_E_INVALIDHEADER) << length;
        }
        if (length < 512) {
            EXPECT_EQ(status, STG_E_INVALIDHEADER) << length;
        }
    }
    std::vector<uint8_t> cut(good.begin(), good.end() - 600);
    EXPECT_TRUE(failed(walkEverything(cut)));
}

namespace {

// An object that persists only in a storage: one stream "State" holding its number.
class StorageOnly : public ComObject<IPersistStorage> {
public:
    HRESULT GetClassID(Guid* classId) override
    {
        *classId = Guid {};
        return S_OK;
    }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(IStorage*) override
    {
        number = 0;
        return S_OK;
    }
    HRESULT Load(IStorage* storage) override
    {
        InterfacePtr<IStream> stream;
        HRESULT status = storage->OpenStream(u"State", STGM_READ | STGM_SHARE_EXCLUSIVE, stream.receive());
        uint32_t read = 0;
        if (succeeded(status))
            status = stream->Read(&number, sizeof number, &read);
        return succeeded(status) && read == sizeof number ? S_OK : STG_E_READFAULT;
    }
    HRESULT Save(IStorage* storage, bool) override
    {
        InterfacePtr<IStream> stream;
        HRESULT status = storage->CreateStream(u"State", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, stream.receive());
        uint32_t written = 0;
        if (succeeded(status))
            status = stream->Write(&number, sizeof number, &written);
        return status;
    }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }
    int32_t number = 0;
};

} // namespace

// A container's storage path: a byte array on a memory block that outlives it, a new compound
// file on it, Save, release; later the file opened on the same block and Load.
TEST(CompoundFile, StoragePersistenceOverAMemoryBlock)
{
    auto block = std::make_shared<VectorByteStore>();
    auto first = makeObject<StorageOnly>();
    first->number = 4242;
    {
        auto bytes = createLockBytesOnStore(block);
        InterfacePtr<IStorage> storage;
        ASSERT_EQ(createStorageOnLockBytes(bytes.get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage.receive()), S_OK);
        ASSERT_EQ(first->Save(storage.get(), false), S_OK);
    }
    ASSERT_GT(block->size(), 512u);
    auto second = makeObject<StorageOnly>();
    auto bytes = createLockBytesOnStore(block);
    InterfacePtr<IStorage> storage;
    ASSERT_EQ(openStorageOnLockBytes(bytes.get(), STGM_READ | STGM_SHARE_EXCLUSIVE, storage.receive()), S_OK);
    ASSERT_EQ(second->Load(storage.get()), S_OK);
    EXPECT_EQ(second->number, 4242);
}
