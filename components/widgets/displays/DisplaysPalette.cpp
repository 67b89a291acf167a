// The palette entries of the basic displays and editors, one row per class in palette order.
// PaletteFamily::Displays comes after the logic family, so the hexadecimal display and editor
// follow the hexadecimal constant in "Hexa".
#include "components/widgets/displays/BasicDisplays.h"
#include "components/widgets/displays/BasicEditors.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct DisplaysPaletteRegistration {
    DisplaysPaletteRegistration()
    {
        const char* const displays = "Basic Displays";
        const char* const editors = "Basic Editors";
        const PaletteRow rows[] = {
            paletteRow<BooleanDisplay>(displays, "Boolean Display"),
            paletteRow<IntegerDisplay>(displays, "Integer Display"),
            paletteRow<HexaDisplay>("Hexa", "Integer Display (hexadecimal)"),
            paletteRow<RealDisplay>(displays, "Real Display"),
            paletteRow<TextDisplay>(displays, "Text Display"),
            paletteRow<BooleanEdit>(editors, "Boolean Editor"),
            paletteRow<IntegerEdit>(editors, "Integer Editor"),
            paletteRow<HexaEdit>("Hexa", "Integer Editor (hexadecimal)"),
            paletteRow<RealEdit>(editors, "Real Editor"),
            paletteRow<TextEdit>(editors, "Text Editor"),
        };
        registerPaletteRows(PaletteFamily::Displays, rows);
    }
};

const DisplaysPaletteRegistration s_displaysPaletteRegistration;

} // namespace

} // namespace vn
