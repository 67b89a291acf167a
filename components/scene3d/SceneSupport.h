// What the universe processors share: the one PseudoRefresher that ends the refresh chain of
// every universe they make, the making of such a universe, and the change mark that tells every
// holder of a universe that its content moved.
#pragma once

namespace vn::e3d {
class PseudoRefresher;
class Universe;
} // namespace vn::e3d

namespace vn {

e3d::PseudoRefresher& universeRefresher();
// An empty universe chained to universeRefresher(), its lock from the engine application's
// real-time factory; owned by the caller.
e3d::Universe* newUniverse();
// A new stamp from the engine's refresh counter, passed through the universe and its chain.
void markChanged(e3d::Universe& universe);

} // namespace vn
