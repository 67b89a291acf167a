// Writes picture packages ("IconsPack") in the form the picture pool reads (PicPool.h): the
// file header of type "IconsPack", version 1, the picture count, 12 reserved bytes, then one
// record per picture in the order given.
#pragma once

#include "core/Str.h"
#include "ui/Picture24.h"

#include <iosfwd>
#include <vector>

namespace vn {

struct PackagedPicture {
    Str name;
    const Picture24* picture = nullptr;
};

// Answers whether the stream took every byte; a null picture is written as a 0 x 0 record.
bool writePicturePackage(std::ostream& out, const std::vector<PackagedPicture>& pictures);

} // namespace vn
