// The picture mappings: how a picture is drawn into an area, always whole, at its own size, from
// its origin, and not clipped to the area (positions are 16-bit).
//   SimplePicMapping    "Simple"    one copy at the area's top-left corner
//   CenteredPicMapping  "Centered"  one copy centred in the area, at its start in a direction
//                                   where the picture is larger
//   TiledPicMapping     "Tiled"     copies column by column from the top-left corner while a
//                                   copy starts inside the area; the last ones may reach past it
// A picture that is not a raster window picture logs an invalid picture type (once per copy).
#pragma once

#include "tokens/StyleOptions.h"

namespace vn {

class SimplePicMapping : public IPicMapping {
    VN_OBJ(SimplePicMapping)
    SimplePicMapping() = default;
    Str getName() const override { return Str("Simple"); }
    void drawPicture(const PosDims& area, Picture24* picture, plat::DeviceContext& dc) override;
};

class CenteredPicMapping : public IPicMapping {
    VN_OBJ(CenteredPicMapping)
    CenteredPicMapping() = default;
    Str getName() const override { return Str("Centered"); }
    void drawPicture(const PosDims& area, Picture24* picture, plat::DeviceContext& dc) override;
};

class TiledPicMapping : public IPicMapping {
    VN_OBJ(TiledPicMapping)
    TiledPicMapping() = default;
    Str getName() const override { return Str("Tiled"); }
    void drawPicture(const PosDims& area, Picture24* picture, plat::DeviceContext& dc) override;
};

} // namespace vn
