#include "host/OpenFailure.h"

#include "platform/com/Storage.h"
#include "platform/sys/PathMapping.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace vn {

namespace {

constexpr const char* notADocument = "not a Tesk project document";
constexpr const char* damaged = "damaged or incomplete project document";

// The system's text when the file cannot be read at all; empty when one byte could be read or
// the file is empty.
std::string readFailure(const std::string& hostPath)
{
    if (hostPath.empty())
        return std::strerror(ENOENT);
    std::FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    errno = 0;
    std::fgetc(file);
    const int error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    return error ? std::strerror(error) : std::string();
}

} // namespace

std::string documentRefusal(const std::string& hostPath)
{
    struct stat status;
    if (::stat(hostPath.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
        return {};
    return "a project document must be a regular file, not a pipe or a device";
}

std::string openFailureReason(const std::string& path)
{
    std::string failure = readFailure(plat::mapPath(path));
    if (!failure.empty())
        return failure;
    plat::InterfacePtr<plat::IStorage> storage;
    const plat::HRESULT status = plat::openStorageFile(path, plat::STGM_READ | plat::STGM_TRANSACTED, storage.receive());
    if (status == plat::STG_E_INVALIDHEADER)
        return notADocument;
    if (plat::failed(status) || !storage)
        return damaged;
    plat::InterfacePtr<plat::IStream> contents;
    if (plat::failed(storage->OpenStream(u"Contents", plat::STGM_READ | plat::STGM_SHARE_EXCLUSIVE, contents.receive())))
        return notADocument;
    return damaged;
}

} // namespace vn
