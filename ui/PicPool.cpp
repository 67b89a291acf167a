#include "ui/PicPool.h"

#include "core/FatalLog.h"
#include "core/FileHeader.h"
#include "platform/sys/HostNames.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileStream.h"
#include "ui/PicPackageLayout.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>

namespace vn {

namespace {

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

constexpr const char* kLedPackageName = "vandra.ipk";
// The largest lamp package read: a package far larger than its few lamp pictures is no package.
constexpr uint64_t kMaxLedPackageBytes = uint64_t(64) << 20;

// Never released: the pool and its pictures live until the process ends (or a test forgets it).
Ref<PicPool>& ledPicPoolHolder()
{
    static Ref<PicPool>* const s_pool = new Ref<PicPool>();
    return *s_pool;
}

std::string& programFolderForTest()
{
    static std::string* const s_folder = new std::string();
    return *s_folder;
}

// The folder of the running program's file; empty when the system does not say.
std::string programFolder()
{
    if (!programFolderForTest().empty())
        return programFolderForTest();
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

// A host path in the form messages name files in.
std::string shownPath(const std::string& hostPath) { return plat::ansiFromHostPath(hostPath); }

// A package that was found but lacks a lamp's picture is said once, with the missing names.
void reportMissingLedPictures(PicPool& pool, const std::string& path)
{
    std::string missing;
    for (const char* name : {"RED_LED", "GREEN_LED"})
        if (!pool.getPicture(Str(name)))
            missing += std::string(missing.empty() ? "" : " nor ") + "\"" + name + "\"";
    if (!missing.empty())
        fatalLog(("Lamps: the picture package " + shownPath(path) + " has no picture " + missing
                  + ": those lamps show their background only").c_str());
}

// The package of the current directory, else the one beside the program; an empty pool and
// one log line when there is none.
Ref<PicPool> readLedPackage()
{
    const std::string inWorkingFolder = plat::mapPath(kLedPackageName);
    const std::string besideProgram = programFolder().empty() ? std::string() : programFolder() + "/" + kLedPackageName;
    for (const std::string& path : {inWorkingFolder, besideProgram}) {
        if (path.empty())
            continue;
        plat::RegularFileStream in(path, kMaxLedPackageBytes);
        if (!in.isOpen()) {
            // Missing here: the next place. Anything else there is said, and passed over.
            if (in.reason() != std::strerror(ENOENT))
                fatalLog(("Lamps: the picture package " + shownPath(path) + " cannot be read: " + in.reason()).c_str());
            continue;
        }
        Ref<PicPool> pool = ConcretePicPool::create(in, ConcretePictureFactory::shared());
        reportMissingLedPictures(*pool, path);
        return pool;
    }
    fatalLog((std::string("Lamps: the picture package \"") + kLedPackageName + "\" is neither in the working folder ("
              + shownPath(plat::currentDirectory()) + ") nor beside the program (" + shownPath(programFolder())
              + "): every lamp shows its background only").c_str());
    std::ifstream none;
    none.setstate(std::ios::failbit);   // a failed stream gives an empty pool
    return ConcretePicPool::create(none, ConcretePictureFactory::shared());
}

} // namespace

PicPool& sharedLedPicPool()
{
    Ref<PicPool>& pool = ledPicPoolHolder();
    if (!pool)
        pool = readLedPackage();
    return *pool;
}

void forgetSharedLedPicPool() { ledPicPoolHolder() = Ref<PicPool>(); }

void setLedPackageProgramFolderForTest(const std::string& hostFolder) { programFolderForTest() = hostFolder; }

} // namespace vn
