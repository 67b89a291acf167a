// The font dialog: answers a face, a height (negative: the character height in pixels), a
// weight, italic and, with cf::effects, underline, strike-out and a colour. Under a responder
// the test answers: effects it could not have chosen without cf::effects are cleared, a
// height of 0 becomes the 8-point default, and a face name is cut to the font record's 31
// characters. Headless without an answer it cancels; with a display it is a modal window with
// face and size fields and style check boxes.
#pragma once

#include "platform/gui/controls/Responder.h"

namespace plat {

namespace cf {
constexpr uint32_t screenFonts = 0x00000001;
constexpr uint32_t printerFonts = 0x00000002;
constexpr uint32_t initToFontRecord = 0x00000040;
constexpr uint32_t effects = 0x00000100;
constexpr uint32_t noSimulations = 0x00001000;
constexpr uint32_t forceFontExist = 0x00010000;
constexpr uint32_t noScriptSelection = 0x00800000;
} // namespace cf

struct FontDialogOptions {
    uint32_t flags = cf::screenFonts;
    std::optional<FontChoice> initial; // used with cf::initToFontRecord
    WindowHandle owner;
};

// The character height in pixels of a size in points on the 96-dot screen, negative as a font
// record holds it.
int32_t fontHeightForPoints(int32_t points);

// Answers dialogId::ok with the choice, or dialogId::cancel.
int32_t runFontDialog(const FontDialogOptions& options, FontChoice& choice);

} // namespace plat
