// Reading the text object files that file-backed tokens name.
#pragma once

#include "core/Obj.h"
#include "core/Reference.h"
#include "core/Str.h"

#include <cstdint>
#include <string>

namespace vn {

// Files larger than this are not read: no value file of a token comes near it.
constexpr std::uintmax_t maxStoredFileSize = 64u * 1024u * 1024u;

// The main object of the text object file at that path (the platform's form, used as it
// stands); empty when the file is missing, no regular file (never waited for: a pipe, a device),
// empty, too large, unreadable or holds no object, and then `reason` (when given) says why.
Ref<Obj> loadObjectFile(const Str& path, std::string* reason = nullptr);
// The same for a stored name, resolved against the engine manager's base path; empty for an
// empty name.
Ref<Obj> loadStoredObjectFile(const Str& storedName);

} // namespace vn
