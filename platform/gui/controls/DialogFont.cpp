#include "platform/gui/controls/DialogFont.h"

#include "platform/gui/controls/DialogWindow.h"

#include <charconv>

namespace plat {

namespace {

constexpr int32_t faceField = 100;
constexpr int32_t sizeField = 101;
constexpr int32_t boldBox = 102;
constexpr int32_t italicBox = 103;
constexpr int32_t underlineBox = 104;
constexpr int32_t strikeOutBox = 105;
constexpr int32_t defaultPoints = 8;
constexpr int32_t largestPoints = 1638; // the largest height a font record can carry, in points

constexpr size_t faceNameSize = 32; // the font record's face field, its terminating zero included

void finish(FontChoice& choice, uint32_t flags)
{
    if (choice.faceName.size() >= faceNameSize)
        choice.faceName.resize(faceNameSize - 1);
    if (choice.height == 0)
        choice.height = fontHeightForPoints(defaultPoints);
    if (choice.pointSize == 0)
        choice.pointSize = (choice.height < 0 ? -choice.height : choice.height) * 720 / 96;
    if (!(flags & cf::effects)) {
        choice.underline = false;
        choice.strikeOut = false;
        choice.color = 0;
    }
}

bool askInWindow(const FontDialogOptions& options, const FontChoice& start, FontChoice& choice)
{
    bool effects = options.flags & cf::effects;
    constexpr int32_t width = 300;
    int32_t height = effects ? 170 : 130;
    int32_t points = start.pointSize > 0 ? (start.pointSize + 5) / 10 : defaultPoints;
    DialogWindow dialog("Font", {width, height}, options.owner);
    dialog.addText({10, 12, 60, 30}, "Font:");
    dialog.addEdit({64, 10, width - 10, 32}, start.faceName, faceField);
    dialog.addText({10, 42, 60, 60}, "Size:");
    dialog.addEdit({64, 40, 120, 62}, std::to_string(points), sizeField);
    dialog.addCheckBox({10, 70, 100, 88}, "&Bold", boldBox, start.weight > 550);
    dialog.addCheckBox({110, 70, 200, 88}, "&Italic", italicBox, start.italic);
    if (effects) {
        dialog.addCheckBox({10, 96, 100, 114}, "&Underline", underlineBox, start.underline);
        dialog.addCheckBox({110, 96, 220, 114}, "Stri&keout", strikeOutBox, start.strikeOut);
    }
    int32_t y = height - 33;
    dialog.addButton({width - 170, y, width - 95, y + 23}, "OK", dialogId::ok, true);
    dialog.addButton({width - 85, y, width - 10, y + 23}, "Cancel", dialogId::cancel);
    for (;;) {
        if (dialog.run() != dialogId::ok)
            return false;
        std::string size = dialog.fieldText(sizeField);
        int32_t value = 0;
        auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), value);
        std::string face = dialog.fieldText(faceField);
        if (error == std::errc() && end == size.data() + size.size() && value > 0 && value <= largestPoints &&
            !face.empty()) {
            choice = start;
            choice.faceName = face;
            choice.pointSize = value * 10;
            choice.height = fontHeightForPoints(value);
            choice.weight = dialog.isChecked(boldBox) ? 700 : 400;
            choice.italic = dialog.isChecked(italicBox);
            choice.underline = dialog.isChecked(underlineBox);
            choice.strikeOut = dialog.isChecked(strikeOutBox);
            return true;
        }
        // A missing face or a size that is not a number: ask again.
    }
}

} // namespace

int32_t fontHeightForPoints(int32_t points) { return -((points * 96 + 36) / 72); }

int32_t runFontDialog(const FontDialogOptions& options, FontChoice& choice)
{
    std::optional<FontChoice> initial = (options.flags & cf::initToFontRecord) ? options.initial : std::nullopt;
    DialogRequest request;
    request.kind = DialogKind::FontChoice;
    request.owner = options.owner;
    request.caption = "Font";
    request.flags = options.flags;
    request.font = initial;

    FontChoice chosen;
    if (auto answer = askResponder(request)) {
        if (answer->result != dialogId::ok || answer->font.faceName.empty())
            return dialogId::cancel;
        chosen = answer->font;
    } else if (useDialogWindows()) {
        if (!askInWindow(options, initial.value_or(FontChoice{"Arial", 0, 400, false, false, false, 0, 0}), chosen))
            return dialogId::cancel;
    } else {
        return dialogId::cancel;
    }
    finish(chosen, options.flags);
    choice = chosen;
    return dialogId::ok;
}

} // namespace plat
