#include "components/system/Dialogs.h"

#include "components/system/PathText.h"
#include "platform/gui/controls/DialogFile.h"
#include "platform/gui/controls/DialogFont.h"
#include "tokens/FontTokens.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vn {

// ---- FileDialog ------------------------------------------------------------------------------

FileDialog::FileDialog()
{
    declareInput<&FileDialog::onTitle>(title, "TextToken");
    declareInput<&FileDialog::onInitDir>(initDir, "TextToken");
    declareInput<&FileDialog::onDefExt>(defExt, "TextToken");
    declareInput<&FileDialog::onFilter>(filter, "TextToken");
    declareInput<&FileDialog::onShow>(show, "StatelessToken");
    declareOutput(dir, "TextToken");
    declareOutput(fileName, "TextToken");
    declareOutput(cancel, "StatelessToken");
}

void FileDialog::onShow()
{
    plat::FileDialogOptions options;
    options.open = isOpenDialog();
    options.title = m_curTitle.c_str();
    options.initialDirectory = m_curInitDir.c_str();
    options.defaultExtension = m_curDefExt.c_str();
    // The list ends with an empty pair, so a trailing bar or none gives the same file types.
    options.filter = plat::filterFromBars(std::string(m_curFilter.c_str()) + "||");
    options.flags = plat::ofn::hideReadOnly | plat::ofn::overwritePrompt;
    std::string chosen;
    if (plat::runFileDialog(options, chosen) != plat::dialogId::ok) {
        cancel->emit(makeObj<StatelessToken>());
        return;
    }
    const Str path(chosen.c_str());
    fileName->emit(makeObj<TextTk>(path));
    dir->emit(makeObj<TextTk>(pathDirectory(path)));
}

// ---- FontDialog ------------------------------------------------------------------------------

FontDialog::FontDialog()
{
    declareInput<&FontDialog::onShow>(show, "StatelessToken");
    declareOutput(font, "FontToken");
    declareOutput(cancel, "StatelessToken");
}

void FontDialog::onShow()
{
    plat::FontDialogOptions options;
    // Screen fonts with effects, no script choice and no simulated styles.
    options.flags = plat::cf::screenFonts | plat::cf::effects | plat::cf::noScriptSelection | plat::cf::noSimulations;
    plat::FontChoice chosen;
    if (plat::runFontDialog(options, chosen) != plat::dialogId::ok) {
        cancel->emit(makeObj<StatelessToken>());
        return;
    }
    // The record's height is negative for a character height; the token keeps its size.
    const int64_t height = std::llabs(static_cast<int64_t>(chosen.height));
    const int32_t size = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));
    font->emit(makeObj<FontTk>(Str(chosen.faceName.c_str()), size, chosen.weight > 550, chosen.italic, chosen.underline,
                               chosen.strikeOut));
}

} // namespace vn
