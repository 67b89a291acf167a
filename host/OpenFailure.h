// Why a project could not be opened, as the host tells the person who started it: the player
// control answers only whether it holds the document, so the host looks at the file itself.
#pragma once

#include <string>

namespace vn {

// The reason for a project that the player refused, from the file at `path` (platform form, as
// the player received it): the system's text for a file that cannot be read ("No such file or
// directory", "Permission denied", "Is a directory"), "not a Tesk project document" for a file
// that is no compound file or has no "Contents" stream, else "damaged or incomplete project
// document".
std::string openFailureReason(const std::string& path);

// Why the file at the host path is not even tried as a project: a pipe or a device (a document
// is read more than once, from places all over it, which only a regular file allows). Empty for
// anything else, which the player tries.
std::string documentRefusal(const std::string& hostPath);

} // namespace vn
