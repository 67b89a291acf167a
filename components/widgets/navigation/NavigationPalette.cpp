// The palette entries of the focus navigators, one row per class in palette order, registered
// as PaletteFamily::Navigators.
#include "components/widgets/navigation/FocusNavigators.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct NavigationPaletteRegistration {
    NavigationPaletteRegistration()
    {
        const PaletteRow rows[] = {
            paletteRow<MouseNavigator>("UI Navigation", "Mouse Cursor Navigation"),
            paletteRow<SmartNavigator>("UI Navigation", "Row Ordered Navigation"),
        };
        registerPaletteRows(PaletteFamily::Navigators, rows);
    }
};

const NavigationPaletteRegistration s_navigationPaletteRegistration;

} // namespace

} // namespace vn
