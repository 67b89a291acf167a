#include "tools/teskpack/LostCharacterNotes.h"

#include "platform/sys/CodePage.h"
#include "tools/words/LostCharacters.h"
#include "tools/words/ScriptLineText.h"

namespace vn::teskpack {

namespace {

std::string asRead(const std::string& utf8) { return plat::ansiFromUtf8(utf8); }

} // namespace

void LostCharacterNotes::name(int line, const std::string& utf8, const std::string& what)
{
    if (!plat::ansiHolds(utf8)) {
        m_names.push_back({line, utf8, what});
        text(line, utf8, what);
    }
}

void LostCharacterNotes::text(int line, const std::string& utf8, const std::string& what)
{
    if (std::optional<std::string> warning = tools::lostCharacterWarning(
            utf8, "in " + what + " (the player reads \"" + plat::utf8FromAnsi(asRead(utf8)) + "\")"))
        m_texts.emplace_back(line, *warning);
}

void LostCharacterNotes::handlerLine(int line, const std::string& utf8, const std::string& handlerName)
{
    const std::string code(tools::scriptCode(utf8));
    if (!tools::lostCharacters(code).empty())
        m_handlerLines.push_back({line, code, handlerName});
}

std::vector<std::pair<int, std::string>> LostCharacterNotes::warnings() const
{
    std::vector<std::pair<int, std::string>> warnings = m_texts;
    for (const HandlerLine& line : m_handlerLines) {
        // The literals that match a name as the player reads both, and the rest of the code.
        std::string rest;
        std::string kept;
        for (const tools::ScriptPiece& piece : tools::scriptPieces(line.code)) {
            const Name* matched = nullptr;
            if (piece.literal)
                for (const Name& name : m_names)
                    if (!matched && asRead(piece.text) == asRead(name.utf8))
                        matched = &name;
            if (!matched) {
                rest += piece.text + " ";
            } else if (kept.empty()) {
                kept = "\"" + piece.text + "\" still matches " + matched->what + " at line " + std::to_string(matched->line)
                    + ", which loses it too (keep it as it is written)";
            }
        }
        if (kept.empty()) {
            if (std::optional<std::string> warning = tools::lostHandlerCharacterWarning(line.code, line.handlerName))
                warnings.emplace_back(line.line, *warning);
            continue;
        }
        std::string warning = "warning: a character outside Windows-1252 becomes '?' when " + line.handlerName + " runs: " + kept;
        const std::u32string lost = tools::lostCharacters(rest);
        if (!lost.empty())
            warning += "; " + tools::chrWAdvice(lost);
        warnings.emplace_back(line.line, warning);
    }
    return warnings;
}

} // namespace vn::teskpack
