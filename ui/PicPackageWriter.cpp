#include "ui/PicPackageWriter.h"

#include "core/FileHeader.h"
#include "ui/PicPackageLayout.h"

#include <ostream>
#include <string>

namespace vn {

namespace {

void put32(std::string& out, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(uint32_t(value) >> (8 * i)));
}

void put16(std::string& out, int16_t value)
{
    out.push_back(char(value));
    out.push_back(char(uint16_t(value) >> 8));
}

void putRecord(std::string& out, const PackagedPicture& entry)
{
    put32(out, entry.name.length());
    out.append(entry.name.c_str(), size_t(entry.name.length()));
    const Dims size = entry.picture ? entry.picture->getDims() : Dims{0, 0};
    put16(out, size.width);
    put16(out, size.height);
    for (int16_t y = 0; y < size.height; ++y)
        for (int16_t x = 0; x < size.width; ++x) {
            Col24 colour;
            entry.picture->getPixel({x, y}, colour);
            out.push_back(char(colour.blue));
            out.push_back(char(colour.green));
            out.push_back(char(colour.red));
        }
}

} // namespace

bool writePicturePackage(std::ostream& out, const std::vector<PackagedPicture>& pictures)
{
    if (!FileHeader("IconsPack", 1).write(out))
        return false;
    std::string body;
    put32(body, int32_t(pictures.size()));
    body.append(size_t(kPackageHeadSize - kCountOffset - 4), '\0');
    for (const PackagedPicture& entry : pictures)
        putRecord(body, entry);
    return bool(out.write(body.data(), std::streamsize(body.size())));
}

} // namespace vn
