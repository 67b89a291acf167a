// Interpreter speed: a counting loop, text building, procedure calls, a regular-expression
// replace over a megabyte of text, parsing; and costs that must grow with the work, not with its
// square: a walk over a text character by character, a scan from comma to comma, a list grown by
// ReDim Preserve, and arrays nested in arrays (each at two sizes 4x apart).
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

using namespace plat::script;

// Runs the script once per iteration in a fresh interpreter; `prepare` may set globals first.
void runScript(benchmark::State& state, std::u16string_view text, const std::function<void(Interpreter&)>& prepare = {})
{
    auto module = Interpreter::compile(text);
    if (!module->errors.empty()) {
        state.SkipWithError("the script does not compile");
        return;
    }
    for (auto _ : state) {
        Interpreter interpreter;
        if (prepare)
            prepare(interpreter);
        try {
            interpreter.run(*module);
        } catch (const ScriptError&) {
            state.SkipWithError("the script fails");
            return;
        }
        benchmark::DoNotOptimize(interpreter.findGlobal(u"s"));
    }
}

void countingLoop(benchmark::State& state) { runScript(state, u"For i = 1 To 1000000 : s = s + i : Next"); }
BENCHMARK(countingLoop)->Unit(benchmark::kMillisecond);

void countingLoopInProcedure(benchmark::State& state)
{
    runScript(state, u"Sub Count()\nDim i, t\nFor i = 1 To 1000000 : t = t + i : Next\ns = t\nEnd Sub\nCount");
}
BENCHMARK(countingLoopInProcedure)->Unit(benchmark::kMillisecond);

void textBuilding(benchmark::State& state) { runScript(state, u"For i = 1 To 20000 : s = s & \"x\" & (i Mod 10) : Next"); }
BENCHMARK(textBuilding)->Unit(benchmark::kMillisecond);

void procedureCalls(benchmark::State& state)
{
    runScript(state, u"Function Add(a, b)\nAdd = a + b\nEnd Function\nFor i = 1 To 100000 : s = Add(s, i) : Next");
}
BENCHMARK(procedureCalls)->Unit(benchmark::kMillisecond);

// A replace with groups over 1 MiB of text (2^20 characters), one match in every 40.
void regExpReplace(benchmark::State& state)
{
    static const std::u16string line = u"Ann Lee <ann@example.com>, 1234 abcde\n";
    std::u16string text;
    while (text.size() < (size_t(1) << 20))
        text += line;
    text.resize(size_t(1) << 20);
    runScript(state,
        u"Set re = New RegExp : re.Global = True : re.Pattern = \"<(\\w+)@([\\w.]+)>\"\n"
        u"s = re.Replace(text, \"[$2: $1]\")",
        [&](Interpreter& interpreter) { *interpreter.defineGlobal(u"text", false) = Value::string(text); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(regExpReplace)->Unit(benchmark::kMillisecond);

// A text of `size` characters with a comma in every ten, as the global "text": made once, and
// shared with each run's interpreter.
std::function<void(Interpreter&)> commaText(int64_t size)
{
    std::u16string text;
    while (text.size() < size_t(size))
        text += u"abcdefghi,";
    text.resize(size_t(size));
    Value shared = Value::string(std::move(text));
    return [shared](Interpreter& interpreter) { *interpreter.defineGlobal(u"text", false) = shared; };
}

void characterLoop(benchmark::State& state)
{
    runScript(state, u"For i = 1 To Len(text) : c = Mid(text, i, 1) : If c = \",\" Then s = s + 1\nNext",
        commaText(state.range(0)));
}
BENCHMARK(characterLoop)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void scanLoop(benchmark::State& state)
{
    runScript(state, u"pos = InStr(text, \",\")\nDo While pos > 0 : s = s + 1 : pos = InStr(pos + 1, text, \",\") : Loop",
        commaText(state.range(0)));
}
BENCHMARK(scanLoop)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

void preserveAppends(benchmark::State& state)
{
    runScript(state, u"ReDim a(0)\nFor k = 1 To n : ReDim Preserve a(k) : a(k) = k : Next\ns = UBound(a)",
        [&](Interpreter& interpreter) { *interpreter.defineGlobal(u"n", false) = Value::longInteger(int32_t(state.range(0))); });
}
BENCHMARK(preserveAppends)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

void nestedArrays(benchmark::State& state)
{
    runScript(state, u"a = 0\nFor i = 1 To n : a = Array(a) : Next\ns = UBound(a)",
        [&](Interpreter& interpreter) { *interpreter.defineGlobal(u"n", false) = Value::longInteger(int32_t(state.range(0))); });
}
BENCHMARK(nestedArrays)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void parsing(benchmark::State& state)
{
    std::u16string text;
    for (int index = 0; index < 200; ++index) {
        text += u"Sub Handler" + toUtf16(std::to_string(index)) + u"(a, b)\r\n";
        text += u"    If a > b Then\r\n        x = a & \" > \" & b\r\n    Else\r\n        x = Mid(\"abc\", 2, 1) + 1.5\r\n    End If\r\n";
        text += u"End Sub\r\n";
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Interpreter::compile(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(char16_t)));
}
BENCHMARK(parsing)->Unit(benchmark::kMillisecond);

} // namespace
