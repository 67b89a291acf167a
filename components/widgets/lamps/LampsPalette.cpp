// The palette entries of the lamps, one row per class in palette order, after the keyboard
// processors.
#include "components/widgets/lamps/AutoResetAlarm.h"
#include "components/widgets/lamps/Lamps.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct LampsPaletteRegistration {
    LampsPaletteRegistration()
    {
        const char* const panels = "Panels";
        const PaletteRow rows[] = {
            paletteRow<LED>(panels, "LED"),
            paletteRow<EvLED>(panels, "Event LED"),
            paletteRow<Alarm>(panels, "Alarm"),
            paletteRow<ARAlarm>(panels, "Auto-Reset Alarm"),
            paletteRow<MRAlarm>(panels, "Manual-Reset Alarm"),
        };
        registerPaletteRows(PaletteFamily::Lamps, rows);
    }
};

const LampsPaletteRegistration s_lampsPaletteRegistration;

} // namespace

} // namespace vn
