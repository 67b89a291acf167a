// Functions about the engine itself: GetRef, the locale (GetLocale, SetLocale), the engine's
// name and version, CreateObject (the engine's own RegExp only) and the functions this engine
// refuses.
#include "platform/script/Builtins.h"
#include "platform/script/FunctionReference.h"
#include "platform/script/Interpreter.h"
#include "platform/script/RegExpObjects.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

namespace plat::script {

namespace {

// The one locale the system formats in: English, United States.
constexpr int32_t usEnglish = 1033;

Value getRefFunction(Interpreter& interpreter, std::span<Value> a)
{
    auto procedure = interpreter.findProcedure(foldCase(toText(a[0])));
    if (!procedure)
        throw ScriptError(InvalidProcedureCall, u"GetRef");
    return Value::object(std::make_shared<FunctionReference>(interpreter, std::move(procedure)));
}

Value getLocaleFunction(Interpreter&, std::span<Value>) { return Value::longInteger(usEnglish); }

// SetLocale answers the locale before. It takes US English by number or name, and 0, the
// system's locale (which is US English too); any other locale is refused.
Value setLocaleFunction(Interpreter&, std::span<Value> a)
{
    Value locale = primitive(a[0]);
    bool accepted;
    if (locale.isString() && !parseNumber(locale.text())) {
        std::u16string name = foldCase(trimSpaces(locale.text()));
        accepted = name == u"en-us" || name == u"en_us" || name == u"en";
    } else {
        int32_t number = toLong(locale);
        accepted = number == usEnglish || number == 0;
    }
    if (!accepted)
        throw ScriptError(InvalidProcedureCall, u"SetLocale");
    return Value::longInteger(usEnglish);
}

// CreateObject("VBScript.RegExp") makes the engine's own RegExp, as New RegExp does; every
// other class is refused, as is GetObject.
Value createObjectFunction(Interpreter& interpreter, std::span<Value> a)
{
    std::u16string name = toText(a[0]);
    if (equalsFolded(trimSpaces(name), u"vbscript.regexp"))
        return Value::object(std::make_shared<RegExpObject>(interpreter.limits()));
    throw ScriptError(CannotCreateObject, name);
}

Value getObjectFunction(Interpreter&, std::span<Value> a)
{
    throw ScriptError(CannotCreateObject, a.empty() ? std::u16string(u"GetObject") : toText(a[0]));
}

Value unsupportedFunction(Interpreter&, std::span<Value>)
{
    // Running text built at run time is outside this engine.
    throw ScriptError(ObjectDoesNotSupportAction, u"Execute");
}

// The engine's name and version, as scripts that test for features ask them.
Value scriptEngineFunction(Interpreter&, std::span<Value>) { return Value::string(u"VBScript"); }
Value scriptEngineMajorFunction(Interpreter&, std::span<Value>) { return Value::longInteger(5); }
Value scriptEngineMinorFunction(Interpreter&, std::span<Value>) { return Value::longInteger(8); }
Value scriptEngineBuildFunction(Interpreter&, std::span<Value>) { return Value::longInteger(16384); }

constexpr Builtin s_builtins[] = {
    { u"getref", 1, 1, getRefFunction },
    { u"getlocale", 0, 0, getLocaleFunction },
    { u"setlocale", 1, 1, setLocaleFunction },
    { u"createobject", 1, 2, createObjectFunction },
    { u"getobject", 0, 2, getObjectFunction },
    { u"execute", 1, 1, unsupportedFunction },
    { u"executeglobal", 1, 1, unsupportedFunction },
    { u"eval", 1, 1, unsupportedFunction },
    { u"scriptengine", 0, 0, scriptEngineFunction },
    { u"scriptenginemajorversion", 0, 0, scriptEngineMajorFunction },
    { u"scriptengineminorversion", 0, 0, scriptEngineMinorFunction },
    { u"scriptenginebuildversion", 0, 0, scriptEngineBuildFunction },
};

} // namespace

std::span<const Builtin> engineBuiltins() { return s_builtins; }

} // namespace plat::script
