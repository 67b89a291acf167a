// The palette entries of the text sequence selectors, gauges and icons, one row per class in
// palette order, in two tables: PaletteFamily::TextSeqSelectors puts the selectors between the
// text-sequence queries and the text-sequence maker in "Text Sequences"; PaletteFamily::Gauges,
// the last family, holds the gauges and icons.
#include "components/widgets/gauges/Gauges.h"
#include "components/widgets/gauges/Icons.h"
#include "components/widgets/gauges/TextSeqSelector.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct GaugesPaletteRegistration {
    GaugesPaletteRegistration()
    {
        const PaletteRow selectorRows[] = {
            paletteRow<TextSeqSelect>("Text Sequences", "Select Elements in \"seq\""),
            paletteRow<TextSeqSelectSorted>("Text Sequences", "Select Elements in \"seq\" (alphabetically sorted)"),
        };
        const PaletteRow rows[] = {
            paletteRow<HGauge>("Gauges", "Horizontal Gauge"),
            paletteRow<VGauge>("Gauges", "Vertical Gauge"),
            paletteRow<Icon>("Icons", "Simple Icon"),
            paletteRow<MultiIcon>("Icons", "Multiple Regions Icon"),
            paletteRow<DicoIcon>("Icons", "Icon with Dictionary"),
            paletteRow<DicoMultiIcon>("Icons", "Multiple Regions Icon with Dictionary"),
        };
        registerPaletteRows(PaletteFamily::TextSeqSelectors, selectorRows);
        registerPaletteRows(PaletteFamily::Gauges, rows);
    }
};

const GaugesPaletteRegistration s_gaugesPaletteRegistration;

} // namespace

} // namespace vn
