// Deep recursion does not depend on the thread that runs the script: the same depth is reached
// on a thread with a small stack as on one with a large stack, and past it the script gets
// "Out of stack space" (trappable), never a crash.
#include "StackThread.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

namespace plat::script {
namespace {

struct Outcome {
    int32_t deepest = 0; // the deepest level the recursion reached
    int32_t error = 0; // Err.Number after it
    std::string shallow; // what a recursion of 5,000 levels answered
};

// Recurses until the limit under On Error Resume Next, then once more to 5,000 levels.
Outcome recurse(std::u16string_view kind)
{
    std::u16string text = u"Dim deepest\n"
                          u"Function Depth(n)\n  Dim a, b, c, d, e\n  a = n : b = a : c = b : d = c : e = d\n"
                          u"  deepest = e\n  If n = 0 Then Depth = 0 Else Depth = Depth(n - 1) + 1\nEnd Function\n"
                          u"Sub Down(n)\n  deepest = n\n  If n > 0 Then Down n - 1\nEnd Sub\n"
                          u"Class Walker\n  Public Function Walk(n)\n    deepest = n\n"
                          u"    If n = 0 Then Walk = 0 Else Walk = Me.Walk(n - 1) + 1\n  End Function\nEnd Class\n"
                          u"Set w = New Walker\n"
                          u"On Error Resume Next\n";
    std::u16string call = kind == u"function" ? u"x = Depth(N)\n" : kind == u"sub" ? u"Down N\n" : u"x = w.Walk(N)\n";
    auto replaced = [&](std::u16string_view count) {
        std::u16string line = call;
        line.replace(line.find(u'N'), 1, count);
        return line;
    };
    text += replaced(u"1000000");
    text += u"deepestLevel = 1000000 - deepest : number = Err.Number : Err.Clear\n";
    text += u"shallow = \"\"\n" + replaced(u"5000") + u"shallow = Err.Number & \" \" & deepest\n";
    Interpreter interpreter;
    ScriptLimits limits;
    limits.maximumStatements = 100'000'000;
    interpreter.setLimits(limits);
    auto module = Interpreter::compile(text);
    EXPECT_TRUE(module->errors.empty());
    Outcome outcome;
    try {
        interpreter.run(*module);
    } catch (const ScriptError& error) {
        ADD_FAILURE() << "error " << error.number();
        return outcome;
    }
    outcome.deepest = toLong(*interpreter.findGlobal(u"deepestlevel"));
    outcome.error = toLong(*interpreter.findGlobal(u"number"));
    outcome.shallow = toUtf8(toText(*interpreter.findGlobal(u"shallow")));
    return outcome;
}

class StackDepth : public ::testing::TestWithParam<const char16_t*> { };

TEST_P(StackDepth, SameOnEveryThreadAndOutOfStackSpacePastIt)
{
    std::u16string kind = GetParam();
    Outcome here = recurse(kind);
    Outcome small;
    runOnThread(128 * 1024, [&] { small = recurse(kind); });
    // A thread with a stack larger than the limit (once: the runs take a while; and not beyond
    // 64 MiB, which AddressSanitizer cannot follow through an exception).
    Outcome large = here;
    if (kind == u"function")
        runOnThread(48 * 1024 * 1024, [&] { large = recurse(kind); });
    for (const Outcome* outcome : { &here, &small, &large }) {
        EXPECT_EQ(outcome->error, OutOfStackSpace);
        EXPECT_GE(outcome->deepest, 5000);
        EXPECT_LT(outcome->deepest, 100000);
        // The script goes on: 5,000 levels again, without an error.
        EXPECT_EQ(outcome->shallow, "0 0");
    }
    // The limit does not depend on the thread's stack (a level's frames differ by a few bytes
    // where the recursion moved to a new segment).
    EXPECT_NEAR(small.deepest, here.deepest, here.deepest / 100);
    EXPECT_NEAR(large.deepest, here.deepest, here.deepest / 100);
}

INSTANTIATE_TEST_SUITE_P(Recursion, StackDepth, ::testing::Values(u"function", u"sub", u"method"),
    [](const ::testing::TestParamInfo<const char16_t*>& info) { return toUtf8(info.param); });

} // namespace
} // namespace plat::script
