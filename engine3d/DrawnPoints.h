// The points an object draws: every vertex of every shape it shows, moved through the placements
// of the parts down to it, in the object's own coordinates and in double precision. What draws
// nothing is left out: parts flattened on two axes or more, parts at the smallest overall scale,
// points beyond kMaxDrawnCoordinate or not finite. Past kMaxRenderInstances part instances (as
// many as a render visits), a part gives the corners of its object's box (objet::computeBounds)
// instead. objet::extent and the view fit take their measures from these points.
#pragma once

#include <functional>

namespace vn::e3d {

class objet;

void visitDrawnPoints(objet& object, const std::function<void(const double point[3])>& visit);

} // namespace vn::e3d
