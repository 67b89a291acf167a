// The placements: one side of a box each, numbered 0 top, 1 bottom, 2 left, 3 right (tab
// strips put their tabs there; the open frame leaves it open).
#pragma once

#include "tokens/StyleOptions.h"

namespace vn {

class TopPlacement : public IPlacement {
    VN_OBJ(TopPlacement)
    TopPlacement() = default;
    Str getName() const override { return Str("Top"); }
    int32_t getSide() override { return 0; }
};

class BottomPlacement : public IPlacement {
    VN_OBJ(BottomPlacement)
    BottomPlacement() = default;
    Str getName() const override { return Str("Bottom"); }
    int32_t getSide() override { return 1; }
};

class LeftPlacement : public IPlacement {
    VN_OBJ(LeftPlacement)
    LeftPlacement() = default;
    Str getName() const override { return Str("Left"); }
    int32_t getSide() override { return 2; }
};

class RightPlacement : public IPlacement {
    VN_OBJ(RightPlacement)
    RightPlacement() = default;
    Str getName() const override { return Str("Right"); }
    int32_t getSide() override { return 3; }
};

} // namespace vn
