#include "core/PaletteRows.h"

#include "core/TypeRegistry.h"
#include "core/Vandrel.h"

namespace vn {

void registerPaletteRows(std::span<const PaletteRow> rows)
{
    Vandrel* manager = getVandrel();
    for (const PaletteRow& each : rows)
        TypeRegistrar(&manager->catalogue(), manager->plugObjTypes(), each.type, Str(each.category),
                      Str(each.description), nullptr, each.maxInstances, each.maxInstancesPerScreen);
}

} // namespace vn
