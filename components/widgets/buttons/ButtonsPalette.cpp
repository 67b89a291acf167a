// The palette entries of the buttons, one row per class in palette order, registered as
// PaletteFamily::Buttons.
#include "components/widgets/buttons/CaptionButtons.h"
#include "components/widgets/buttons/TestButtons.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct ButtonsPaletteRegistration {
    ButtonsPaletteRegistration()
    {
        const char* const buttons = "Buttons";
        const PaletteRow rows[] = {
            paletteRow<Button>(buttons, "Button"),
            paletteRow<Toggle>(buttons, "Toggle Button"),
            paletteRow<IntlButton>(buttons, "Button (International)"),
            paletteRow<IntlToggle>(buttons, "Toggle Button (International)"),
            paletteRow<TestButton>(buttons, "Test Button (show the name of the plugged input)"),
            paletteRow<TestToggle>(buttons, "Test Toggle Button (show the name of the plugged input)"),
            paletteRow<PicButton>(buttons, "Button with Picture"),
            paletteRow<PicToggle>(buttons, "Toggle Button with Picture"),
        };
        registerPaletteRows(PaletteFamily::Buttons, rows);
    }
};

const ButtonsPaletteRegistration s_buttonsPaletteRegistration;

} // namespace

} // namespace vn
