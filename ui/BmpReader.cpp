#include "ui/BmpReader.h"

#include "core/FatalLog.h"
#include "core/Vandrel.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ext/stdio_sync_filebuf.h>
#include <istream>
#include <string>

namespace vn {

namespace {

constexpr uint16_t kBitmapType = 0x4D42;   // "BM"
constexpr uint32_t kPlainPixels = 0;       // no compression
constexpr uint32_t kBitFields = 3;         // plain pixels with three colour masks
constexpr int64_t kMaxBlockBytes = 0x7FFFFFFF;
// The largest file the format allows: the file header, the image block and a gap before the
// pixels that the header's offset may give.
constexpr uint64_t kMaxBitmapFileBytes = 14 + uint64_t(kMaxBlockBytes) + 0xFFFFFFFFull;

uint16_t u16(const uint8_t* b) { return uint16_t(b[0] | (b[1] << 8)); }
uint32_t u32(const uint8_t* b) { return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24); }
int32_t i32(const uint8_t* b) { return int32_t(u32(b)); }

struct InfoHeader {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    uint32_t colorsUsed = 0;
};

class BitmapFileReader {
public:
    BitmapFileReader(std::istream& in, PictureFactory& factory) : m_in(in), m_factory(factory) {}

    // The picture of a 24-bit file, also of one cut short; null for any other file. `failure`
    // says why the file did not read whole; empty when it did.
    Picture24* read(std::string& failure)
    {
        Picture24* picture = nullptr;
        failure = readFile(picture) ? std::string() : m_failure;
        return picture;
    }

private:
    enum class Cause { content, cutShort };

    bool fail(const char* message, Cause cause = Cause::content)
    {
        m_failure = message;
        if (cause == Cause::cutShort)
            m_failure += ", the file is cut short";
        return false;
    }

    bool readBytes(uint8_t* into, int64_t count)
    {
        m_in.read(reinterpret_cast<char*>(into), count);
        return bool(m_in);
    }

    // Skips count bytes; false when the file ends first.
    bool skipBytes(int64_t count)
    {
        if (count > remaining())
            return false;
        m_in.seekg(count, std::ios::cur);
        return bool(m_in);
    }

    int64_t position() { return int64_t(m_in.tellg()); }
    int64_t remaining() { return m_fileSize - position(); }

    // False after a failure (logged); picture is made for a 24-bit file whose headers were read.
    bool readFile(Picture24*& picture)
    {
        const std::streampos start = m_in.tellg();
        m_in.seekg(0, std::ios::end);
        m_fileSize = int64_t(m_in.tellg());
        m_in.seekg(start);
        if (!m_in || m_fileSize < 0)
            return fail("Cannot open bitmap file");

        uint8_t fileHeader[14];
        if (!readBytes(fileHeader, sizeof fileHeader))
            return fail("Can't read header", Cause::cutShort);
        if (u16(fileHeader) != kBitmapType)
            return fail("Not a Windows 3.x or PM 1.x bitmap file");
        const uint32_t bitsOffset = u32(fileHeader + 10);

        uint8_t sizeBytes[4];
        if (!readBytes(sizeBytes, 4))
            return fail("Not a Windows 3.x or PM 1.x bitmap file", Cause::cutShort);
        const uint32_t infoSize = u32(sizeBytes);
        const bool coreHeader = infoSize == 12;
        InfoHeader info;
        if (coreHeader) {
            uint8_t core[8];
            if (!readBytes(core, sizeof core))
                return fail("Invalid PM 1.x DIB Header", Cause::cutShort);
            info.width = u16(core);
            info.height = u16(core + 2);
            info.planes = u16(core + 4);
            info.bitCount = u16(core + 6);
        } else if (infoSize == 40) {
            uint8_t rest[36];
            if (!readBytes(rest, sizeof rest))
                return fail("Invalid Win 3.x DIB Header", Cause::cutShort);
            info.width = i32(rest);
            info.height = i32(rest + 4);
            info.planes = u16(rest + 8);
            info.bitCount = u16(rest + 10);
            info.compression = u32(rest + 12);
            info.imageSize = u32(rest + 16);
            info.colorsUsed = u32(rest + 28);
        } else {
            return fail("Not a Windows 3.x or PM 1.x bitmap file");
        }
        if (info.planes != 1)
            return fail("Invalid number of planes in DIB");

        int64_t colors = info.colorsUsed;
        if (colors == 0 && (info.bitCount == 1 || info.bitCount == 4 || info.bitCount == 8))
            colors = int64_t(1) << info.bitCount;

        // The block the image would need is refused when it cannot be counted (negative sides)
        // or could not be had in one block. The sides are checked before any product, and the
        // height against the row before they are multiplied, so that no size here overflows.
        if (info.width < 0)
            return fail("Not enough memory");
        // A 31-bit width times a 16-bit depth: below 2^47.
        const int64_t rowBytes = (int64_t(info.width) * info.bitCount + 31) / 32 * 4;
        int64_t imageSize = info.imageSize;
        if (info.compression == kPlainPixels || info.compression == kBitFields) {
            if (info.height < 0 || (info.height != 0 && rowBytes > kMaxBlockBytes / info.height))
                return fail("Not enough memory");
            imageSize = int64_t(info.height) * rowBytes;
        }
        const int64_t masks = info.compression == kBitFields ? 12 : 0;
        const int64_t block = 40 + masks + 4 * colors + imageSize;
        if (block > kMaxBlockBytes)
            return fail("Not enough memory");

        if (masks && !skipBytes(masks))
            return fail("Could not read DIB color mask", Cause::cutShort);
        const bool tableRead = skipBytes((coreHeader ? 3 : 4) * colors);
        const bool bitsReached = tableRead && (bitsOffset == 0 || int64_t(bitsOffset) <= position() ||
                                               skipBytes(int64_t(bitsOffset) - position()));

        // Plain 24-bit pixels give a picture of the header's size, also when the file ends
        // before them or among them: the rows it holds, black for the rest.
        const bool pictured = info.bitCount == 24 && info.compression == kPlainPixels && info.width <= INT16_MAX &&
                              info.height <= INT16_MAX;
        if (pictured)
            picture = m_factory.createPicture({int16_t(info.width), int16_t(info.height)});
        if (!tableRead || !bitsReached) {
            if (picture)
                readRows(*picture, info.height, rowBytes, 0);
            return fail(tableRead ? "Could not read DIB bits" : "Could not read DIB color table", Cause::cutShort);
        }
        if (!picture) {
            if (imageSize > remaining())
                return fail("Could not read DIB bits", Cause::cutShort);
            return skipBytes(imageSize);
        }
        return readRows(*picture, info.height, rowBytes, remaining()) || fail("Could not read DIB bits", Cause::cutShort);
    }

    // Reads the rows that the next available bytes of the file hold and makes the rest black;
    // false when rows are missing. File rows and picture rows are both bottom-up and padded to
    // 4 bytes, so the rows held are the lowest rows of the picture.
    bool readRows(Picture24& picture, int32_t height, int64_t rowBytes, int64_t available)
    {
        bool whole = true;
        for (int16_t y = 0; y < height; ++y) {
            uint8_t* row = picture.getPixelAddress({0, y});
            int64_t held = std::clamp<int64_t>(available, 0, rowBytes);
            available -= held;
            if (held > 0 && !readBytes(row, held))
                held = 0;
            if (held < rowBytes) {
                std::memset(row + held, 0, size_t(rowBytes - held));
                whole = false;
            }
        }
        return whole;
    }

    std::istream& m_in;
    PictureFactory& m_factory;
    std::string m_failure;
    int64_t m_fileSize = 0;
};

// Picture tokens read their files through this reader from start-up on.
const bool s_tokenReaderInstalled = [] {
    setColorPictureReader([](const Str& path) {
        Picture24* picture = readBmpPicture(path, ConcretePictureFactory::shared());
        return std::unique_ptr<ColorPicture>(static_cast<WinPicture24*>(picture));
    });
    return true;
}();

} // namespace

Picture24* readBmpPicture(const Str& path, PictureFactory& factory)
{
    const std::string hostPath = plat::mapPath(path.c_str());
    if (hostPath.empty())
        return nullptr;
    // Only a regular file, never waited for (a pipe, a device), and read no longer than the
    // program lasts: RegularFileRead.h.
    std::string unread;
    std::FILE* file = plat::openRegularFile(hostPath, kMaxBitmapFileBytes, unread);
    if (!file) {
        if (unread != std::strerror(ENOENT))
            fatalLog(("Cannot read the picture file " + plat::hostPathText(path.c_str()) + ": " + unread).c_str());
        return nullptr;
    }
    Picture24* picture = nullptr;
    std::string failure;
    {
        __gnu_cxx::stdio_sync_filebuf<char> buffer(file);
        std::istream in(&buffer);
        picture = BitmapFileReader(in, factory).read(failure);
    }
    // A read that the program's end stopped is no fault of the file: it is not said to be cut
    // short.
    if (!failure.empty() && plat::readEnded(file))
        failure = plat::kReadEndedReason;
    std::fclose(file);
    // One line naming the file, in the host's form.
    if (!failure.empty())
        fatalLog(("Cannot read the picture file " + plat::hostPathText(path.c_str()) + ": " + failure).c_str());
    return picture;
}

Picture24* loadPictureFile(const Str& name)
{
    return readBmpPicture(getVandrel()->resolvePath(name), ConcretePictureFactory::shared());
}

} // namespace vn
