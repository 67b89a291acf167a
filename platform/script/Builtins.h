// The language's built-in functions and constants. Each function is one table row: its name,
// how many arguments it takes and the C++ function that runs it (in the Builtins*.cpp files).
#pragma once

#include "platform/script/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace plat::script {

class Interpreter;

using BuiltinFunction = Value (*)(Interpreter& interpreter, std::span<Value> arguments);

// The maximum of a function that takes any number of arguments (Array).
inline constexpr int32_t anyNumberOfArguments = INT32_MAX;

struct Builtin {
    std::u16string_view name; // folded
    int32_t minimumArguments;
    int32_t maximumArguments;
    BuiltinFunction function;
};

const Builtin* findBuiltin(std::u16string_view key);
// What the language itself gives a name (folded), which a script finds before any name of its
// host: a built-in function or statement (MsgBox, Randomize), a constant (vbCrLf) or Err.
enum class LanguageName { None, Function, Constant, ErrObject };
LanguageName languageMeaning(std::u16string_view key);
// Defines vbCrLf, vbOKOnly and the other constants, and Err, as constant globals.
void defineBuiltinConstants(Interpreter& interpreter);

// The rows of each family, gathered by findBuiltin.
std::span<const Builtin> stringBuiltins();
std::span<const Builtin> mathBuiltins();
std::span<const Builtin> conversionBuiltins();
std::span<const Builtin> dateBuiltins();
std::span<const Builtin> byteBuiltins();
std::span<const Builtin> engineBuiltins();

// The arguments of InStr and InStrB: ([start,] text, part[, compare]), with `start` 1-based.
// Nothing when the text or the part is Null (the search then answers Null).
struct SearchArguments {
    int32_t start = 1;
    Value text;
    Value part;
    bool ignoreCase = false;
};
std::optional<SearchArguments> searchArguments(std::span<Value> arguments, std::u16string_view name);

// An argument that was given (present and not left out).
inline bool given(std::span<Value> arguments, size_t index)
{
    return index < arguments.size() && !arguments[index].isMissing();
}

} // namespace plat::script
