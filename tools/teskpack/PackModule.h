// The packing of a source into a document's bytes, in a module of its own (libteskpack_pack.so,
// beside the program) that teskpack loads once it has a source to pack. Loading the engine
// makes its manager, which asks the class registry for the main object's server; teskpack has no
// use for that object, so it points the engine at no registry (VN_REGISTRY) before it loads it,
// and the user's registry is never opened, let alone set aside or locked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vn::teskpack {

struct PackResult {
    int status = 0;                  // 0: packed; 2: mistakes in the source; 1: another failure
    std::vector<std::string> lines;  // for standard error: the warnings, then the mistakes
    std::vector<uint8_t> document;   // the compound file, when packed
};

using PackEntry = void (*)(const std::string& text, const std::string& sourceName, PackResult& result);
inline constexpr const char* kPackModule = "libteskpack_pack.so";
inline constexpr const char* kPackEntry = "teskpackPack";

} // namespace vn::teskpack

extern "C" void teskpackPack(const std::string& text, const std::string& sourceName, vn::teskpack::PackResult& result);
