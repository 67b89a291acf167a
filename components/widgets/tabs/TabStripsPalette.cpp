// The palette entries of the tab strips, one row per class in palette order, registered as
// PaletteFamily::TabStrips. Each description tells the designer that the page text needs a
// script handler.
#include "components/widgets/tabs/TabStrips.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct TabStripsPaletteRegistration {
    TabStripsPaletteRegistration()
    {
        const PaletteRow rows[] = {
            paletteRow<TabStrip>("Tabs", "Tab Strip / Needs a \"SendText\" event handler like : PlayerWrapper1.GotoPage Val"),
            paletteRow<IntlTabStrip>(
                "Tabs", "Tab Strip (International) / Needs a \"SendText\" event handler like : PlayerWrapper1.GotoPage Val"),
        };
        registerPaletteRows(PaletteFamily::TabStrips, rows);
    }
};

const TabStripsPaletteRegistration s_tabStripsPaletteRegistration;

} // namespace

} // namespace vn
