// teskpack's usage text, shown by --help and after wrong arguments.
#pragma once

namespace vn::teskpack {

extern const char* const usage;

} // namespace vn::teskpack
