// The palette entries of the keyboard processors, one row per class in palette order, after
// the labels.
#include "components/widgets/keyboard/Keyboard.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct KeyboardPaletteRegistration {
    KeyboardPaletteRegistration()
    {
        const char* const keyboard = "Keyboard";
        const PaletteRow rows[] = {
            paletteRow<Keyboard>(keyboard, "Keyboard"),
            paletteRow<KeyStroke>(keyboard, "Simple Key Stroke Watcher"),
            paletteRow<KeyStrokeAdv>(keyboard, "Full Fledged Key Stroke Watcher"),
            paletteRow<KbdKeyDisplay>(keyboard, "Keyboard Key Display"),
        };
        registerPaletteRows(PaletteFamily::Keyboard, rows);
    }
};

const KeyboardPaletteRegistration s_keyboardPaletteRegistration;

} // namespace

} // namespace vn
