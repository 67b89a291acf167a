// Reading the text object files that file-backed tokens name.
#pragma once

#include "core/Obj.h"
#include "core/Reference.h"
#include "core/Str.h"

#include <cstdint>

namespace vn {

// Files larger than this are not read: no value file of a token comes near it.
constexpr std::uintmax_t maxStoredFileSize = 64u * 1024u * 1024u;

// The main object of the text object file of that stored name, resolved against the engine
// manager's base path; empty when the file is missing, no regular file, too large or unreadable.
Ref<Obj> loadStoredObjectFile(const Str& storedName);

} // namespace vn
