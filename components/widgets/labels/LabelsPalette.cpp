// The palette entries of the labels, one row per class in palette order, after the gauges and
// icons.
#include "components/widgets/labels/LabelColumns.h"
#include "components/widgets/labels/LivingLabels.h"
#include "components/widgets/labels/SingleLabels.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct LabelsPaletteRegistration {
    LabelsPaletteRegistration()
    {
        const char* const labels = "Labels";
        const PaletteRow rows[] = {
            paletteRow<Label>(labels, "Label"),
            paletteRow<IntlLabel>(labels, "Label (International)"),
            paletteRow<LabelsColumn>(labels, "Column of Labels"),
            paletteRow<IntlLabelsColumn>(labels, "Column of Labels (International)"),
            paletteRow<LivingLabel>(labels, "Living Label"),
            paletteRow<IntlLivingLabel>(labels, "Living Label (International)"),
            paletteRow<Comment>(labels, "Comment"),
        };
        registerPaletteRows(PaletteFamily::Labels, rows);
    }
};

const LabelsPaletteRegistration s_labelsPaletteRegistration;

} // namespace

} // namespace vn
