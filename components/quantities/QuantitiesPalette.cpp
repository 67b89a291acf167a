// The palette entries of the quantity converters and displays, one row per class in palette
// order, all in "Quantities & Units".
#include "components/quantities/QuantityConverters.h"
#include "components/quantities/QuantityDisplays.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct QuantitiesPaletteRegistration {
    QuantitiesPaletteRegistration()
    {
        const char* const category = "Quantities & Units";
        const PaletteRow rows[] = {
            paletteRow<UnitToText>(category, "Unit => Text"),
            paletteRow<TextToUnit>(category, "Text => Unit"),
            paletteRow<UnitDisplay>(category, "Unit Display"),
            paletteRow<QuantityToText>(category, "Quantity => Text"),
            paletteRow<TextToQuantity>(category, "Text => Quantity"),
            paletteRow<QuantityDisplay>(category, "Quantity Display"),
            paletteRow<QuantityDetails>(category, "Quantity Details"),
            paletteRow<MeasureDisplay>(category, "Measure Display"),
        };
        registerPaletteRows(PaletteFamily::Quantities, rows);
    }
};

const QuantitiesPaletteRegistration s_quantitiesPaletteRegistration;

} // namespace

} // namespace vn
