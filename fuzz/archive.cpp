// Fuzz target of the archive codec: the first byte of each step picks what to read next
// (number, text, block, skip), until the data ends; then the same bytes as a property-
// exchange stream.
#include "platform/com/Archive.h"
#include "platform/com/PropertyExchange.h"

#include <cstddef>
#include <cstdint>

using namespace plat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = std::make_shared<VectorByteStore>(std::vector<uint8_t>(data, data + size));
    try {
        Archive archive(createStreamOnStore(bytes).get(), Archive::Mode::load);
        while (!archive.atEnd()) {
            switch (archive.readByte() % 7) {
            case 0:
                archive.readText();
                break;
            case 1:
                archive.readInt32();
                break;
            case 2:
                archive.readDouble();
                break;
            case 3:
                archive.readBlock(archive.readUint32());
                break;
            case 4:
                archive.skip(archive.readUint16());
                break;
            case 5:
                archive.readUint32();
                break;
            default:
                archive.readBytes(nullptr, 0);
                break;
            }
        }
    } catch (const ArchiveException&) {
    }
    try {
        Archive archive(createStreamOnStore(bytes).get(), Archive::Mode::load);
        PropertyExchange exchange(PropertyExchange::Direction::load, &archive);
        uint32_t version = 0, mask = 0;
        int32_t width = 0, height = 0, number = 0;
        std::string first, second;
        exchange.exchangeVersion(version, 0x00010000);
        exchange.exchangeExtent(width, height, 0, 0);
        exchange.exchangeStockMask(mask, 0);
        exchange.exchangeText(first, "");
        exchange.exchangeText(second, "");
        exchange.exchangeInteger(number, 0);
    } catch (const ArchiveException&) {
    }
    return 0;
}
