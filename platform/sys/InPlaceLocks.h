// A file written in place is not whole while it is written: the writer holds a write lock on it
// meanwhile and a reader that must see it whole (the registry's) a read lock. They are open file
// description locks of the whole file, apart from the flock that the registry's writers take
// turns for (which, in a folder the registry's user may not write, is held on the file itself by
// the very writer that then writes it in place). Neither waits for long: a holder that does not
// let go (a stopped program) is passed by once the wait is over, or once the program is ending.
#pragma once

#include <chrono>

namespace plat {

// Takes the read lock on the open file, waiting that long at most; false when the wait ended
// first (the file then read as it stands, maybe while it is written).
bool lockWholeForReading(int descriptor, std::chrono::milliseconds wait);

// Takes the write lock on the open file, waiting that long at most for readers; false when it
// was not had (the write then goes on all the same).
bool lockWholeForWriting(int descriptor, std::chrono::milliseconds wait);

} // namespace plat
