// Palette registration of the component families. Each family lists one row per class, in palette
// order, in one table file, and registers that table under its family:
//
//   const PaletteRow rows[] = {
//       paletteRow<NOT>("Logic / Boolean", "Logical NOT"),
//       paletteRow<TeskMan>("Tesk", "Tesk Engine", 1, 1),   // at most one, one per work screen
//   };
//   registerPaletteRows(PaletteFamily::Logic, rows);
//
// The tables wait until every family has given its own; then all rows enter the engine manager's
// processor types, and their categories are made, in the order of PaletteFamily and within a
// family in table order. Where families share a category (the sequence widgets, the text
// processors and the selectors in "Text Sequences", the logic constants, the displays and the
// converters in "Hexa") their rows thus stand in one fixed order, whatever the order in which
// the files' static initialisers run. A file whose rows must stand apart in the palette registers a table for each
// place (the text processors, around the selectors). Every family is part of the engine library,
// whose start-up brings in all the tables.
#pragma once

#include "core/Type.h"

#include <span>
#include <vector>

namespace vn {

// The families in palette order.
enum class PaletteFamily : int {
    ScriptBridges,        // control/BridgePalette.cpp
    Logic,                // components/logic
    SequenceWidgets,      // components/widgets/sequences: the first rows of the sequence categories
    Text,                 // components/text: the rows up to the text-sequence queries
    TextSeqSelectors,     // components/widgets/gauges: the selectors, right after the queries
    TextAfterSelectors,   // components/text: the text-sequence makers and iterators onwards
    Buttons,              // components/widgets/buttons
    Displays,             // components/widgets/displays
    Gauges,               // components/widgets/gauges: the gauges and icons
    Labels,               // components/widgets/labels
    Keyboard,             // components/widgets/keyboard: the keyboard, key watchers and key display
    Lamps,                // components/widgets/lamps: LEDs and alarms ("Panels")
    Sliders,              // components/widgets/sliders
    TabStrips,            // components/widgets/tabs
    Navigators,           // components/widgets/navigation: the focus navigators
    Conversion,           // components/conversion: converters, colours, ranges and sizes
    Styles,               // components/styles: style, look, skin, font and border-style makers
    System,               // components/system: dialogs, project components, registry, files, events, shell
    Pictures,             // components/pictures: the picture processors, the colour picture reader
    Quantities,           // components/quantities
    Generic,              // components/generic: the typed routing, coupling, inspection and file processors
    Tovek,                // components/scene3d: the universe processors
    PanoramicPictures,    // components/scene3d: the panoramic pictures, with their reader and holder
};
inline constexpr int paletteFamilyCount = 23;
static_assert(paletteFamilyCount == static_cast<int>(PaletteFamily::PanoramicPictures) + 1, "one table slot per family");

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

// The tables of a number of families, taken in any order and handed on in family order once
// every family has given one.
class PaletteTableSet {
public:
    explicit PaletteTableSet(int familyCount);

    // Keeps a copy of that family's rows. Refused (false, nothing kept) for a family out of range
    // or one that already gave its table, also after the rows were taken.
    bool add(int family, std::span<const PaletteRow> rows);
    bool isComplete() const { return m_given == static_cast<int>(m_tables.size()); }
    // Every row, family by family, each family's in table order; empty while a family is missing.
    // The kept rows are released.
    std::vector<PaletteRow> takeRows();

private:
    std::vector<std::vector<PaletteRow>> m_tables;
    std::vector<bool> m_hasGiven;
    int m_given = 0;
};

// Gives the family's table; when it is the last one missing, registers the rows of all families
// in order. A family's second table is refused with a line in the fatal-message log.
void registerPaletteRows(PaletteFamily family, std::span<const PaletteRow> rows);

} // namespace vn
