#include "engine3d/TableShapes.h"

#include "core/FatalLog.h"
#include "engine3d/Shape.h"
#include "engine3d/Universe.h"

#include <vector>

namespace vn::e3d {

namespace {

const Vect4 kUnitBoxCorners[8] = {{1, -1, -1, 0}, {1, 1, -1, 0}, {-1, 1, -1, 0}, {-1, -1, -1, 0},
                                  {1, -1, 1, 0},  {1, 1, 1, 0},  {-1, 1, 1, 0},  {-1, -1, 1, 0}};
const int16_t kUnitBoxFaces[] = {1, 2, 6, 5, -1, 3, 4, 8, 7, -1, 2, 3, 7, 6, -1,
                                 1, 5, 8, 4, -1, 5, 6, 7, 8, -1, 1, 4, 3, 2, -1, -2};

} // namespace

Shape* shapeFromTables(Universe& universe, const Vect4* vertices, int16_t count, const int16_t* faces,
                       const char* name)
{
    Shape* shape = universe.newShape(name, false);
    shape->rename(universe.shapes.get(), name);
    std::vector<ShapeVertex*> made;
    for (int16_t i = 0; i < count; ++i)
        made.push_back(shape->addVertex(vertices[i].x, vertices[i].y, vertices[i].z));
    const int16_t* index = faces;
    while (*index != -2) {
        ShapeFace* face = shape->addFace();
        for (; *index != -1 && *index != -2; ++index) {
            if (*index < 1 || *index > count) {
                fatalLog("shapeFromTables : vertex index out of range");
                continue;
            }
            if (face)
                face->addVertex(made[std::size_t(*index - 1)]);
        }
        if (*index == -1)
            ++index;
    }
    return shape;
}

Shape* makeUnitBox(Universe& universe)
{
    Shape* box = shapeFromTables(universe, kUnitBoxCorners, 8, kUnitBoxFaces, "BB");
    prepareShape(*box, true);
    return box;
}

} // namespace vn::e3d
