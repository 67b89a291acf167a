// Reading the text object files that file-backed tokens name.
#pragma once

#include "core/Obj.h"
#include "core/Reference.h"
#include "core/Str.h"

#include <cstdint>

namespace vn {

// Files larger than this are not read: no value file of a token comes near it.
constexpr std::uintmax_t maxStoredFileSize = 64u * 1024u * 1024u;

// The main object of the text object file at that path (the platform's form, used as it
// stands); empty when the file is missing, no regular file, empty, too large or unreadable.
Ref<Obj> loadObjectFile(const Str& path);
// The same for a stored name, resolved against the engine manager's base path; empty for an
// empty name.
Ref<Obj> loadStoredObjectFile(const Str& storedName);

} // namespace vn
