// The classes of the 3D view's commands that can be made by name (the commands, and the step
// objects the Set... commands install), one row per class in their order of registration, with
// the class's record.
#pragma once

#include <cstddef>

namespace vn {

class Type;

struct ViewCommandRow {
    const char* name;
    Type* record;
};

// The rows in order; `count` receives their number.
const ViewCommandRow* viewCommandRows(size_t& count);

// Registers every row's type record, in the rows' order (done once at start-up; later calls
// change nothing).
void registerViewCommands();

} // namespace vn
