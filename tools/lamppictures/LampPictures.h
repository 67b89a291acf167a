// The lamps' two pictures, drawn here: a round lens in a metal bezel on a square panel plate, the
// lit lamp ("RED_LED") a glowing red, the unlit one ("GREEN_LED") a dark, grey-green glass.
#pragma once

#include "ui/Picture24.h"

#include <memory>

namespace lamp_pictures {

constexpr int16_t kLampSize = 26;

// A new picture of kLampSize x kLampSize; null when the factory cannot make one.
std::unique_ptr<vn::Picture24> drawLitLamp(vn::PictureFactory& factory);
std::unique_ptr<vn::Picture24> drawUnlitLamp(vn::PictureFactory& factory);

} // namespace lamp_pictures
