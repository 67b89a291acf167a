#include "tools/teskpack/OutputFile.h"

#include "platform/sys/FileReplacement.h"

#include <sys/stat.h>

namespace vn::teskpack {

std::optional<std::string> outputRefusal(const std::string& source, const std::string& output)
{
    struct stat outputStatus;
    const bool exists = ::stat(output.c_str(), &outputStatus) == 0;
    if (output.empty())
        return "the output's name is empty";
    if (output.back() == '/' || (exists && S_ISDIR(outputStatus.st_mode)))
        return output + " is a folder: name the document to make in it (teskpack SOURCE FOLDER/NAME.tsk)";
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
    return plat::replaceFile(output, bytes, reason, options);
}

} // namespace vn::teskpack
