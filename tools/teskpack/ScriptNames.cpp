#include "tools/teskpack/ScriptNames.h"

#include "platform/script/Builtins.h"
#include "platform/script/Parser.h"
#include "platform/script/ScriptText.h"
#include "platform/sys/CodePage.h"
#include "player/ScriptItems.h"

namespace vn::teskpack {

using namespace plat;

void ScriptNames::addHandler(const std::string& owner, const TeskHandler& handler, int line)
{
    const ScriptHandler wrapped{utf16FromUtf8(handler.eventName), utf16FromUtf8(handler.parameters),
                            utf16FromUtf8(handler.body)};
    script::Parser parser(handlerSubText(utf16FromUtf8(owner), wrapped));
    const std::unique_ptr<script::Module> module = parser.parse();
    if (!module->errors.empty())
        return;
    auto add = [&](const std::u16string& key, const std::u16string& name, const char* kind) {
        m_definitions.emplace(utf8FromUtf16(key), Definition{std::string(kind) + " " + utf8FromUtf16(name), line});
    };
    for (const auto& procedure : module->procedures)
        add(procedure->key, procedure->name, "the procedure");
    for (const auto& global : module->globals)
        add(global.key, global.name, global.constant ? "the constant" : "the global variable");
}

std::optional<std::string> ScriptNames::hiding(const std::string& objectName) const
{
    const std::u16string key = script::foldCase(utf16FromUtf8(objectName));
    auto found = m_definitions.find(utf8FromUtf16(key));
    if (found != m_definitions.end())
        return found->second.what + " of the handler at line " + std::to_string(found->second.line);
    switch (script::languageMeaning(key)) {
    case script::LanguageName::Function:
        return "the script language's function " + objectName;
    case script::LanguageName::Constant:
        return "the script language's constant " + objectName;
    case script::LanguageName::ErrObject:
        return "the script language's Err object";
    case script::LanguageName::None:
        break;
    }
    for (const char* item : {"TeskMain", "TeskDocument", "TeskPage"})
        if (script::equalsFolded(key, utf16FromUtf8(item)))
            return std::string("the script item ") + item;
    return std::nullopt;
}

} // namespace vn::teskpack
