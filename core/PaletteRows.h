// Palette registration of a component family as one ordered table: a family lists one row per
// class, in palette order, in a single file, so that the order never depends on the order in
// which files are initialised.
//
//   const PaletteRow rows[] = {
//       paletteRow<NOT>("Logic / Boolean", "Logical NOT"),
//       paletteRow<TeskMan>("Tesk", "Tesk Engine", 1, 1),   // at most one, one per work screen
//   };
//   registerPaletteRows(rows);
#pragma once

#include "core/Type.h"

#include <span>

namespace vn {

struct PaletteRow {
    Type* type;
    const char* category;
    const char* description;
    int maxInstances = -1;            // -1: no limit
    int maxInstancesPerScreen = -1;   // -1: no limit
};

template <class X>
PaletteRow paletteRow(const char* category, const char* description, int maxInstances = -1,
                      int maxInstancesPerScreen = -1)
{
    return PaletteRow{X::LocalType::instance(), category, description, maxInstances, maxInstancesPerScreen};
}

// Registers the rows, in order, into the engine manager's processor types.
void registerPaletteRows(std::span<const PaletteRow> rows);

} // namespace vn
