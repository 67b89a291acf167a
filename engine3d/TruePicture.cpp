#include "engine3d/TruePicture.h"

#include "core/FatalLog.h"
#include "engine3d/Limits.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileRead.h"
#include "ui/BmpReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace vn::e3d {

TruePicture::TruePicture(int w, int h)
    : width(w), height(h), widthMinus1(w - 1), heightMinus1(h - 1), halfWidth(float(w) / 2), halfHeight(float(h) / 2)
{
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
        return;
    std::unique_ptr<std::unique_ptr<uint8_t[]>[]> rows(new (std::nothrow) std::unique_ptr<uint8_t[]>[std::size_t(h)]);
    if (!rows)
        return;
    for (int y = 0; y < h; ++y) {
        rows[y].reset(new (std::nothrow) uint8_t[std::size_t(w) * 3]());
        if (!rows[y])
            return;
    }
    m_rows = std::move(rows);
}

TruePicture::~TruePicture() = default;

namespace {

enum class HeaderVerdict { Readable, TooLarge, TopDown };

// Reads the sides from the bitmap's header so that an oversized picture is refused before its
// pixels are read, and a picture stored top-down (a negative height), which the bitmap reader
// does not take, is refused for that reason; a header it cannot read is left to the bitmap
// reader.
HeaderVerdict checkHeader(std::FILE* file)
{
    uint8_t header[26] = {};
    if (std::fread(header, 1, sizeof header, file) != sizeof header || header[0] != 'B' || header[1] != 'M')
        return HeaderVerdict::Readable;
    auto word32 = [&](int at) { return int32_t(header[at] | header[at + 1] << 8 | header[at + 2] << 16 | uint32_t(header[at + 3]) << 24); };
    int64_t width, height;
    if (word32(14) == 12) {
        width = int16_t(header[18] | header[19] << 8);
        height = int16_t(header[20] | header[21] << 8);
    } else {
        width = word32(18);
        height = word32(22);
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide || -height > kMaxPictureSide)
        return HeaderVerdict::TooLarge;
    return word32(14) != 12 && height < 0 ? HeaderVerdict::TopDown : HeaderVerdict::Readable;
}

} // namespace

std::unique_ptr<TruePicture> BMPPictureFactory::createPicture(const char* fileName, std::string* failure)
{
    auto fail = [failure](const char* what) -> std::unique_ptr<TruePicture> {
        if (failure)
            *failure = what;
        return nullptr;
    };
    std::string unreadable;
    auto tooLarge = [&]() {
        if (!failure)
            fatalLog("BMPPictureFactory::createPicture : picture too large");
        return fail("it is larger than 4096 pixels a side");
    };
    {
        // Only a regular file, never waited for (a pipe, a device): RegularFileRead.h.
        std::string unread;
        std::FILE* file = plat::openRegularFile(plat::mapPath(fileName), kMaxPictureFileBytes, unread);
        if (!file) {
            unreadable = unread == std::strerror(ENOENT) ? "it cannot be opened" : "it cannot be opened (" + unread + ")";
            return fail(unreadable.c_str());
        }
        const HeaderVerdict verdict = checkHeader(file);
        std::fclose(file);
        switch (verdict) {
        case HeaderVerdict::Readable:
            break;
        case HeaderVerdict::TooLarge:
            return tooLarge();
        case HeaderVerdict::TopDown:
            return fail("it is stored top-down, and bitmaps stored top-down are not read");
        }
    }
    static ConcretePictureFactory* const s_readerFactory = new ConcretePictureFactory();
    std::unique_ptr<Picture24> source(readBmpPicture(Str(fileName), *s_readerFactory));
    if (!source)
        return fail("it is no bitmap the reader takes");
    Dims size = source->getDims();
    if (size.width > kMaxPictureSide || size.height > kMaxPictureSide)
        return tooLarge();
    auto picture = std::make_unique<TruePicture>(size.width, size.height);
    if (!picture->isValid())
        return fail("there is no memory for it");
    for (int y = 0; y < size.height; ++y) {
        uint8_t* row = picture->row(y);
        for (int x = 0; x < size.width; ++x) {
            Col24 pixel;
            source->getPixel(Point16{int16_t(x), int16_t(y)}, pixel);
            row[3 * x] = pixel.blue;
            row[3 * x + 1] = pixel.green;
            row[3 * x + 2] = pixel.red;
        }
    }
    return picture;
}

BMPPictureFactory* bmpPictureFactory()
{
    static BMPPictureFactory s_factory;
    return &s_factory;
}

} // namespace vn::e3d
