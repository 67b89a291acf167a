// What a render does to the scene on the calling thread before it walks it (or before its
// workers walk it): a proxy loaded during a walk would refresh the objects above it, which drops
// the part trees being walked, and workers read placements (of parts and of their materials)
// without the universe lock: a placement brought up to date by one worker while another reads it
// would be a data race.
#pragma once

namespace vn::e3d {

class objet;

// Loads the content of every proxy below the object (the object included).
void loadProxiesBelow(objet& top);
// Loads every proxy below the object and brings every part's placement, and the placement of
// its material, up to date.
void prepareSceneBelow(objet& top);

} // namespace vn::e3d
