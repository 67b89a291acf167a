#include "ui/PicPool.h"

#include "core/FileHeader.h"
#include "platform/sys/PathMapping.h"

#include <fstream>
#include <istream>
#include <limits>

namespace vn {

namespace {

constexpr int kPackageHeadSize = 64;
constexpr int kCountOffset = 48;

int32_t int32At(const uint8_t* bytes)
{
    return int32_t(uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24));
}

// Bytes left after the read position; the largest value when the stream cannot tell.
int64_t remainingBytes(std::istream& in)
{
    const std::streampos here = in.tellg();
    if (here == std::streampos(-1)) {
        in.clear(in.rdstate() & ~std::ios::failbit);
        return std::numeric_limits<int64_t>::max();
    }
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    if (end == std::streampos(-1) || !in)
        return std::numeric_limits<int64_t>::max();
    return int64_t(end - here);
}

} // namespace

Picture24* readPicture(std::istream& in, PictureFactory& factory)
{
    uint8_t sizeBytes[4];
    if (!in.read(reinterpret_cast<char*>(sizeBytes), 4))
        return nullptr;
    const Dims size{int16_t(sizeBytes[0] | (sizeBytes[1] << 8)), int16_t(sizeBytes[2] | (sizeBytes[3] << 8))};
    if (size.width < 0 || size.height < 0) {
        in.setstate(std::ios::failbit);   // the record's length is unknown: nothing after it can be read
        return nullptr;
    }
    const int64_t rowBytes = int64_t(size.width) * 3;
    const int64_t needed = rowBytes * size.height;
    if (needed > remainingBytes(in)) {
        in.setstate(std::ios::failbit);   // truncated: no allocation for pixels the file lacks
        return nullptr;
    }
    Picture24* picture = factory.createPicture(size);
    if (!picture) {
        in.ignore(needed);   // stay in step with the records that follow
        return nullptr;
    }
    for (int16_t y = 0; y < size.height; ++y) {
        if (!in.read(reinterpret_cast<char*>(picture->getPixelAddress({0, y})), rowBytes)) {
            delete picture;
            return nullptr;
        }
    }
    return picture;
}

ConcretePicPool::ConcretePicPool() = default;

Ref<PicPool> ConcretePicPool::create(std::istream& in, PictureFactory& factory)
{
    Ref<ConcretePicPool> pool = makeObj<ConcretePicPool>();
    pool->read(in, factory);
    return pool;
}

void ConcretePicPool::read(std::istream& in, PictureFactory& factory)
{
    m_list = makeObj<PicsList>();
    if (!in)
        return;
    uint8_t head[kPackageHeadSize];
    if (!in.read(reinterpret_cast<char*>(head), kPackageHeadSize))
        return;
    int32_t count = int32At(head + kCountOffset);
    while (in && count > 0) {
        const Str name = readStr(in);
        if (Picture24* picture = readPicture(in, factory))
            m_list->elts.append(makeObj<PicRef>(name, picture));
        --count;
    }
}

Picture24* ConcretePicPool::getPicture(const Str& name)
{
    for (PicRef* entry : m_list->elts)
        if (entry->name.get() == name)
            return entry->picture();
    return nullptr;
}

int ConcretePicPool::size() const { return m_list ? m_list->elts.size() : 0; }

namespace {

// Never released: the pool and its pictures live until the process ends (or a test forgets it).
Ref<PicPool>& ledPicPoolHolder()
{
    static Ref<PicPool>* const s_pool = new Ref<PicPool>();
    return *s_pool;
}

} // namespace

PicPool& sharedLedPicPool()
{
    Ref<PicPool>& pool = ledPicPoolHolder();
    if (!pool) {
        std::ifstream in(plat::mapPath("vandra.ipk"), std::ios::binary);
        pool = ConcretePicPool::create(in, ConcretePictureFactory::shared());
    }
    return *pool;
}

void forgetSharedLedPicPool() { ledPicPoolHolder() = Ref<PicPool>(); }

} // namespace vn
