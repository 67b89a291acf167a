#include "tools/teskpack/OutputFile.h"

#include "platform/sys/DeviceWrite.h"
#include "platform/sys/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vn::teskpack {

std::optional<std::string> outputRefusal(const std::string& source, const std::string& output)
{
    struct stat outputStatus;
    const bool exists = ::stat(output.c_str(), &outputStatus) == 0;
    if (output.empty())
        return "the output's name is empty";
    if (!exists && output.back() == '/') {
        const std::string name = output.substr(0, output.find_last_not_of('/') + 1);
        return output + " ends with '/', but there is no such folder: name the document to make (teskpack SOURCE " + name + ")";
    }
    if (output.back() == '/' || (exists && S_ISDIR(outputStatus.st_mode)))
        return output + " is a folder: name the document to make in it (teskpack SOURCE FOLDER/NAME.tsk)";
    // The program's own output named as the document: a file behind it gets the document after
    // what it holds when it is appended to, and a document after another one is not read.
    if (const int own = plat::ownDescriptorOf(output); own >= 0) {
        struct stat behind;
        const int flags = ::fcntl(own, F_GETFL);
        if (::fstat(own, &behind) == 0 && S_ISREG(behind.st_mode) && behind.st_size > 0 && flags != -1
            && (flags & O_APPEND))
            return output + " is appended to a file that is not empty: the document would follow what it holds and "
                            "not be read; name the document to make (teskpack SOURCE OUTPUT)";
    }
    struct stat sourceStatus;
    if (exists && ::stat(source.c_str(), &sourceStatus) == 0 && sourceStatus.st_dev == outputStatus.st_dev
        && sourceStatus.st_ino == outputStatus.st_ino)
        return output + " is the source itself: name another file for the document (teskpack SOURCE OUTPUT)";
    return std::nullopt;
}

bool replaceFile(const std::string& output, const std::vector<uint8_t>& bytes, std::string& reason)
{
    plat::removeTemporaryOnEndingSignals();
    plat::ReplaceOptions options;
    options.temporaryTag = "teskpack";
    if (plat::replaceFile(output, bytes, reason, options))
        return true;
    // The document is made beside the output: a folder that may not be written, or that is not
    // there, is named.
    const int error = errno;
    const size_t slash = output.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : output.substr(0, slash);
    struct stat folderStatus;
    if ((error == ENOENT || error == ENOTDIR) && ::stat(folder.c_str(), &folderStatus) != 0) {
        reason = "there is no folder " + folder + " (" + reason + ")";
    } else if ((error == ENOENT || error == ENOTDIR) && !S_ISDIR(folderStatus.st_mode)) {
        reason = folder + " is no folder (" + reason + ")";
    } else if (error == EACCES || error == EPERM || error == EROFS) {
        if (::access(folder.c_str(), W_OK) != 0) {
            char working[PATH_MAX];
            if (folder == "." && ::getcwd(working, sizeof working))
                folder = working;
            reason = "the folder " + folder + " may not be written (" + reason + ")";
        }
    }
    return false;
}

} // namespace vn::teskpack
