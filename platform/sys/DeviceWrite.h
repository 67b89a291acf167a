// Writing into a device or a pipe named as a file to replace (FileReplacement.h): they hold no
// file to keep, so the bytes go in as they come. Nothing of it outlives the program's end: the
// open does not wait for a pipe's reader (a pipe nobody reads is a failure, "no program reads the
// pipe"), a reader that takes the bytes slowly is waited for only until the program is ending
// (EndingWaits.h, "the program is ending"), and a reader that went is "Broken pipe", never a
// signal that ends the program.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// False, with the reason (errno keeps its number), when the bytes did not all go in.
bool writeIntoDevice(const std::string& path, std::string_view bytes, std::string& reason);

} // namespace plat
