// Shapes built from constant tables: a vertex table (x, y, z and a fourth float, 16 bytes per
// entry) and a face-index list of 16-bit 1-based vertex positions, -1 ending each face and -2
// ending the list. The built-in shapes of the engine and the unit box "BB" of the wireframe
// drawing's helper universe are made this way.
#pragma once

#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

class Shape;
class Universe;

// A new shape of the universe named `name` (when the name is free; else it keeps the numbered
// name it got at creation), its vertices in table order, then one face per index run. An index outside
// 1..count is skipped with one log line.
Shape* shapeFromTables(Universe& universe, const Vect4* vertices, int16_t count, const int16_t* faces,
                       const char* name);

// The unit box "BB" (corners at +-1), prepared with its edges.
Shape* makeUnitBox(Universe& universe);

// The address of pixel (x, y) of a surface of 32-bit pixels.
inline uint8_t* pixelAddress32(uint8_t* base, int y, int x, int pitch)
{
    return base + 4 * x + y * pitch;
}

} // namespace vn::e3d
