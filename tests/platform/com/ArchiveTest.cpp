#include "platform/com/Archive.h"
#include "platform/com/PropertyExchange.h"
#include "platform/sys/MemoryBlock.h"

#include "platform/sys/CodePage.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

std::shared_ptr<VectorByteStore> store(std::vector<uint8_t> bytes = {})
{
    return std::make_shared<VectorByteStore>(std::move(bytes));
}

// A stream that records the sizes of the reads asked of it.
class CountingStream : public ComObject<IStream> {
public:
    explicit CountingStream(std::vector<uint8_t> bytes)
        : m_inner(createStreamOnStore(store(std::move(bytes))))
    {
    }
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override
    {
        requests.push_back(count);
        return m_inner->Read(buffer, count, read);
    }
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override { return m_inner->Write(buffer, count, written); }
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* position) override { return m_inner->Seek(move, origin, position); }
    HRESULT SetSize(uint64_t size) override { return m_inner->SetSize(size); }
    HRESULT Commit(uint32_t flags) override { return S_OK; }
    HRESULT Stat(StatStg* stat) override { return m_inner->Stat(stat); }
    std::vector<uint32_t> requests;

private:
    InterfacePtr<IStream> m_inner;
};

std::vector<uint8_t> written(const std::function<void(Archive&)>& write)
{
    auto block = store();
    {
        Archive archive(createStreamOnStore(block).get(), Archive::Mode::store);
        write(archive);
        archive.close();
    }
    return block->bytes();
}

} // namespace

TEST(Archive, NumbersRoundTripLittleEndian)
{
    std::vector<uint8_t> bytes = written([](Archive& archive) {
        archive.writeInt32(-2);
        archive.writeUint32(0x01020304);
        archive.writeDouble(0.95);
        archive.writeUint16(0xBEEF);
        archive.writeByte(7);
    });
    ASSERT_EQ(bytes.size(), 19u);
    EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)), (std::vector<uint8_t> { 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1 }));
    Archive archive(createStreamOnStore(store(bytes)).get(), Archive::Mode::load);
    EXPECT_EQ(archive.readInt32(), -2);
    EXPECT_EQ(archive.readUint32(), 0x01020304u);
    EXPECT_EQ(archive.readDouble(), 0.95);
    EXPECT_EQ(archive.readUint16(), 0xBEEF);
    EXPECT_EQ(archive.readByte(), 7);
    EXPECT_TRUE(archive.atEnd());
    try {
        archive.readByte();
        FAIL() << "read past the end";
    } catch (const ArchiveException& exception) {
        EXPECT_EQ(exception.kind(), ArchiveException::Kind::endOfFile);
    }
}

TEST(Archive, TextLengthPrefixes)
{
    struct Case {
        uint32_t length;
        std::vector<uint8_t> prefix;
    };
    const Case cases[] = {
        { 0, { 0x00 } },
        { 254, { 0xFE } },
        { 255, { 0xFF, 0xFF, 0x00 } },
        { 0xFFFD, { 0xFF, 0xFD, 0xFF } },
        { 0xFFFE, { 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00 } },
        { 70000, { 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00 } },
    };
    for (const Case& test : cases) {
        std::string text(test.length, 'x');
        std::vector<uint8_t> bytes = written([&](Archive& archive) { archive.writeText(text); });
        ASSERT_EQ(bytes.size(), test.prefix.size() + test.length) << test.length;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(test.prefix.size())), test.prefix) << test.length;
        Archive archive(createStreamOnStore(store(bytes)).get(), Archive::Mode::load);
        EXPECT_EQ(archive.readText(), text) << test.length;
    }
}

TEST(Archive, Utf16TextsConvertToTheCodePage)
{
    // 0xFF, 0xFFFE marker, then a one-byte count of 16-bit units: "A", euro sign, e acute, CJK.
    std::vector<uint8_t> bytes = { 0xFF, 0xFE, 0xFF, 4, 'A', 0, 0xAC, 0x20, 0xE9, 0x00, 0x2D, 0x4E };
    Archive archive(createStreamOnStore(store(bytes)).get(), Archive::Mode::load);
    EXPECT_EQ(archive.readText(), "A\x80\xE9?");
    std::vector<uint8_t> again = written([](Archive& out) { out.writeText16(u"A\u20AC\u00E9\u4E2D"); });
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(utf16FromAnsi("\x80\x81\xE9"), u"\u20AC\u0081\u00E9");
}

TEST(Archive, DamagedTextsFail)
{
    const std::vector<std::vector<uint8_t>> inputs = {
        { 5, 'a', 'b' },                               // shorter than its length
        { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F },  // a 2 GB length with no data
        { 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, // 4 G units
        { 0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF },        // the marker twice
        { 0xFF, 0x01 },                                // a cut prefix
    };
    for (const auto& input : inputs) {
        Archive archive(createStreamOnStore(store(input)).get(), Archive::Mode::load);
        EXPECT_THROW(archive.readText(), ArchiveException);
    }
}

TEST(Archive, ReadsThroughAFourKilobyteBuffer)
{
    std::vector<uint8_t> bytes(10000, 1);
    auto stream = makeObject<CountingStream>(bytes);
    Archive archive(stream.get(), Archive::Mode::load);
    std::vector<uint8_t> block = archive.readBlock(9000);
    EXPECT_EQ(block.size(), 9000u);
    archive.skip(1000);
    EXPECT_TRUE(archive.atEnd());
    for (uint32_t request : stream->requests)
        EXPECT_EQ(request, Archive::bufferSize);
    EXPECT_EQ(stream->requests.size(), 4u); // three fills and the one that found the end
}

TEST(PropertyExchange, ResetGivesDefaultsAndSaveThenLoadRestores)
{
    uint32_t version = 0;
    int32_t width = 0, height = 0, number = 0;
    uint32_t mask = 9;
    std::string text = "old";
    PropertyExchange reset(PropertyExchange::Direction::reset, nullptr);
    reset.exchangeVersion(version, 0x00010000);
    reset.exchangeExtent(width, height, 32, 16);
    reset.exchangeStockMask(mask, 0);
    reset.exchangeText(text, "default");
    reset.exchangeInteger(number, -1);
    EXPECT_EQ(version, 0x00010000u);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(mask, 0u);
    EXPECT_EQ(text, "default");
    EXPECT_EQ(number, -1);

    text = "saved";
    number = 12;
    auto block = store();
    {
        Archive archive(createStreamOnStore(block).get(), Archive::Mode::store);
        PropertyExchange save(PropertyExchange::Direction::save, &archive);
        save.exchangeVersion(version, 0x00010000);
        save.exchangeExtent(width, height, 0, 0);
        save.exchangeStockMask(mask, 0);
        save.exchangeText(text, "");
        save.exchangeInteger(number, 0);
        archive.close();
    }
    EXPECT_EQ(block->size(), 4u + 8 + 4 + 6 + 4);

    // A stream with a different stored version is accepted as it is; a short one stops early.
    std::vector<uint8_t> bytes = block->bytes();
    bytes[2] = 2;
    bytes.resize(bytes.size() - 2); // cut inside the integer
    uint32_t loadedVersion = 0;
    int32_t loadedWidth = 0, loadedHeight = 0, loadedNumber = 77;
    uint32_t loadedMask = 5;
    std::string loadedText;
    Archive archive(createStreamOnStore(store(bytes)).get(), Archive::Mode::load);
    PropertyExchange load(PropertyExchange::Direction::load, &archive);
    load.exchangeVersion(loadedVersion, 0x00010000);
    load.exchangeExtent(loadedWidth, loadedHeight, 0, 0);
    load.exchangeStockMask(loadedMask, 0);
    load.exchangeText(loadedText, "");
    load.exchangeInteger(loadedNumber, 0);
    EXPECT_EQ(loadedVersion, 0x00020000u);
    EXPECT_EQ(loadedWidth, 32);
    EXPECT_EQ(loadedHeight, 16);
    EXPECT_EQ(loadedMask, 0u);
    EXPECT_EQ(loadedText, "saved");
    EXPECT_EQ(loadedNumber, 77);
    EXPECT_TRUE(load.ended());
}

TEST(MemoryStream, OverwritesWithoutTruncatingAndSeeks)
{
    auto block = store({ 1, 2, 3, 4, 5 });
    auto stream = createStreamOnStore(block);
    uint32_t count = 0;
    ASSERT_EQ(stream->Write("\x09\x09", 2, &count), S_OK);
    EXPECT_EQ(block->bytes(), (std::vector<uint8_t> { 9, 9, 3, 4, 5 }));
    uint64_t position = 0;
    ASSERT_EQ(stream->Seek(2, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position, 7u);
    ASSERT_EQ(stream->Write("\x08", 1, &count), S_OK);
    EXPECT_EQ(block->bytes(), (std::vector<uint8_t> { 9, 9, 3, 4, 5, 0, 0, 8 }));
    EXPECT_EQ(stream->Seek(-9, STREAM_SEEK_CUR, nullptr), STG_E_INVALIDFUNCTION);
    ASSERT_EQ(stream->Seek(6, STREAM_SEEK_SET, nullptr), S_OK);
    uint8_t buffer[4] = {};
    ASSERT_EQ(stream->Read(buffer, 4, &count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(stream->Seek(int64_t(maximumMemoryBlockSize), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(stream->Write("x", 1, &count), STG_E_MEDIUMFULL); // no 2 GB block
    ASSERT_EQ(stream->SetSize(3), S_OK);
    EXPECT_EQ(block->size(), 3u);
    stream.reset();
    EXPECT_EQ(block->size(), 3u); // the block outlives the stream
}

TEST(MemoryStream, OnAMovableMemoryBlockThatOutlivesIt)
{
    MemoryHandle block = allocateMemory(0);
    ASSERT_TRUE(block);
    {
        auto stream = createStreamOnMemoryBlock(block);
        Archive archive(stream.get(), Archive::Mode::store);
        archive.writeText("state");
        archive.writeInt32(9);
        archive.close();
    }
    ASSERT_EQ(memorySize(block), 10u);
    {
        // A second save overwrites from the start and keeps the block's size.
        auto stream = createStreamOnMemoryBlock(block);
        uint32_t written = 0;
        ASSERT_EQ(stream->Write("\x01X", 2, &written), S_OK);
    }
    EXPECT_EQ(memorySize(block), 10u);
    {
        auto stream = createStreamOnMemoryBlock(block);
        Archive archive(stream.get(), Archive::Mode::load);
        EXPECT_EQ(archive.readText(), "X");
        EXPECT_EQ(archive.readBlock(4), (std::vector<uint8_t> { 't', 'a', 't', 'e' })); // the old text's tail
        EXPECT_EQ(archive.readInt32(), 9);
    }
    // The block may be locked by its owner the whole time: the stream still reads it.
    MemoryLock lock(block);
    auto stream = createStreamOnMemoryBlock(block);
    uint8_t first = 0;
    uint32_t read = 0;
    ASSERT_EQ(stream->Read(&first, 1, &read), S_OK);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(freeMemory(block));
}
