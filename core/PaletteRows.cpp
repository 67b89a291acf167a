#include "core/PaletteRows.h"

#include "core/FatalLog.h"
#include "core/TypeRegistry.h"
#include "core/Vandrel.h"

namespace vn {

PaletteTableSet::PaletteTableSet(int familyCount)
    : m_tables(familyCount > 0 ? familyCount : 0), m_hasGiven(m_tables.size(), false)
{
}

bool PaletteTableSet::add(int family, std::span<const PaletteRow> rows)
{
    if (family < 0 || family >= static_cast<int>(m_tables.size()) || m_hasGiven[family])
        return false;
    m_tables[family].assign(rows.begin(), rows.end());
    m_hasGiven[family] = true;
    ++m_given;
    return true;
}

std::vector<PaletteRow> PaletteTableSet::takeRows()
{
    std::vector<PaletteRow> rows;
    if (!isComplete())
        return rows;
    for (std::vector<PaletteRow>& table : m_tables) {
        rows.insert(rows.end(), table.begin(), table.end());
        table = {};
    }
    return rows;
}

namespace {

// Made on first use: the families' static initialisers may run before this file's.
PaletteTableSet& familyTables()
{
    static PaletteTableSet s_tables(paletteFamilyCount);
    return s_tables;
}

} // namespace

void registerPaletteRows(PaletteFamily family, std::span<const PaletteRow> rows)
{
    PaletteTableSet& tables = familyTables();
    if (!tables.add(static_cast<int>(family), rows)) {
        fatalLog("palette rows refused: unknown family or a second table");
        return;
    }
    if (!tables.isComplete())
        return;
    Vandrel* manager = getVandrel();
    for (const PaletteRow& each : tables.takeRows())
        TypeRegistrar(&manager->catalogue(), manager->plugObjTypes(), each.type, Str(each.category),
                      Str(each.description), nullptr, each.maxInstances, each.maxInstancesPerScreen);
}

} // namespace vn
