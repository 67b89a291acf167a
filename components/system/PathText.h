// The directory part of a stored path: everything up to and including its last backslash (for
// C:\a\b.txt that is C:\a\), the empty text without one. Only the backslash separates here; a
// colon or a forward slash does not.
#pragma once

#include "core/Str.h"

namespace vn {

Str pathDirectory(const Str& path);

} // namespace vn
