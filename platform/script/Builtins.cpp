#include "platform/script/Builtins.h"

#include "platform/script/Interpreter.h"

#include <algorithm>
#include <unordered_map>

namespace plat::script {

namespace {

const std::unordered_map<std::u16string_view, const Builtin*>& builtinMap()
{
    static const auto* map = [] {
        auto* result = new std::unordered_map<std::u16string_view, const Builtin*>;
        for (auto family : { stringBuiltins(), mathBuiltins(), conversionBuiltins(), dateBuiltins(), byteBuiltins(),
                 engineBuiltins() }) {
            for (const Builtin& builtin : family)
                result->emplace(builtin.name, &builtin);
        }
        return result;
    }();
    return *map;
}

struct NumberConstant {
    std::u16string_view name;
    int32_t value;
    bool isLong = false; // a Long even where the value fits an Integer (the colours)
};

constexpr NumberConstant s_numberConstants[] = {
    { u"vbokonly", 0 },
    { u"vbokcancel", 1 },
    { u"vbabortretryignore", 2 },
    { u"vbyesnocancel", 3 },
    { u"vbyesno", 4 },
    { u"vbretrycancel", 5 },
    { u"vbcritical", 16 },
    { u"vbquestion", 32 },
    { u"vbexclamation", 48 },
    { u"vbinformation", 64 },
    { u"vbdefaultbutton1", 0 },
    { u"vbdefaultbutton2", 256 },
    { u"vbdefaultbutton3", 512 },
    { u"vbdefaultbutton4", 768 },
    { u"vbapplicationmodal", 0 },
    { u"vbsystemmodal", 4096 },
    { u"vbmsgboxhelpbutton", 16384 },
    { u"vbmsgboxsetforeground", 65536 },
    { u"vbmsgboxright", 524288 },
    { u"vbmsgboxrtlreading", 1048576 },
    { u"vbok", 1 },
    { u"vbcancel", 2 },
    { u"vbabort", 3 },
    { u"vbretry", 4 },
    { u"vbignore", 5 },
    { u"vbyes", 6 },
    { u"vbno", 7 },
    { u"vbbinarycompare", 0 },
    { u"vbtextcompare", 1 },
    { u"vbdatabasecompare", 2 },
    { u"vbusedefault", -2 },
    { u"vbtrue", -1 },
    { u"vbfalse", 0 },
    { u"vbempty", 0 },
    { u"vbnull", 1 },
    { u"vbinteger", 2 },
    { u"vblong", 3 },
    { u"vbsingle", 4 },
    { u"vbdouble", 5 },
    { u"vbcurrency", 6 },
    { u"vbdate", 7 },
    { u"vbstring", 8 },
    { u"vbobject", 9 },
    { u"vberror", 10 },
    { u"vbboolean", 11 },
    { u"vbvariant", 12 },
    { u"vbdataobject", 13 },
    { u"vbdecimal", 14 },
    { u"vbbyte", 17 },
    { u"vbarray", 8192 },
    { u"vbsunday", 1 },
    { u"vbmonday", 2 },
    { u"vbtuesday", 3 },
    { u"vbwednesday", 4 },
    { u"vbthursday", 5 },
    { u"vbfriday", 6 },
    { u"vbsaturday", 7 },
    { u"vbusesystemdayofweek", 0 },
    { u"vbusesystem", 0 },
    { u"vbfirstjan1", 1 },
    { u"vbfirstfourdays", 2 },
    { u"vbfirstfullweek", 3 },
    { u"vbgeneraldate", 0 },
    { u"vblongdate", 1 },
    { u"vbshortdate", 2 },
    { u"vblongtime", 3 },
    { u"vbshorttime", 4 },
    { u"vbobjecterror", int32_t(0x80040000u) },
    { u"vbblack", 0, true },
    { u"vbred", 0xFF, true },
    { u"vbgreen", 0xFF00, true },
    { u"vbblue", 0xFF0000, true },
    { u"vbwhite", 0xFFFFFF, true },
    { u"vbyellow", 0xFFFF, true },
    { u"vbcyan", 0xFFFF00, true },
    { u"vbmagenta", 0xFF00FF, true },
};

struct TextConstant {
    std::u16string_view name;
    std::u16string_view value;
};

constexpr TextConstant s_textConstants[] = {
    { u"vbcrlf", u"\r\n" },
    { u"vbnewline", u"\r\n" },
    { u"vbcr", u"\r" },
    { u"vblf", u"\n" },
    { u"vbtab", u"\t" },
    { u"vbnullstring", u"" },
    { u"vbformfeed", u"\f" },
    { u"vbverticaltab", u"\v" },
};

} // namespace

const Builtin* findBuiltin(std::u16string_view key)
{
    auto found = builtinMap().find(key);
    return found == builtinMap().end() ? nullptr : found->second;
}

LanguageName languageMeaning(std::u16string_view key)
{
    if (findBuiltin(key))
        return LanguageName::Function;
    if (key == u"err")
        return LanguageName::ErrObject;
    auto named = [&](const auto& constant) { return constant.name == key; };
    if (key == u"vbnullchar" || std::any_of(std::begin(s_numberConstants), std::end(s_numberConstants), named)
        || std::any_of(std::begin(s_textConstants), std::end(s_textConstants), named))
        return LanguageName::Constant;
    return LanguageName::None;
}

void defineBuiltinConstants(Interpreter& interpreter)
{
    for (const auto& constant : s_numberConstants)
        *interpreter.defineGlobal(std::u16string(constant.name), true)
            = constant.isLong ? Value::longInteger(constant.value) : Value::fromInteger(constant.value);
    for (const auto& constant : s_textConstants)
        *interpreter.defineGlobal(std::u16string(constant.name), true) = Value::string(constant.value);
    *interpreter.defineGlobal(u"vbnullchar", true) = Value::string(std::u16string(1, u'\0'));
}

} // namespace plat::script
