// Blocks and expressions nest as deep as the parser allows, and one level more is a compile error
// that names the nesting, never a crash: the same on the test's own thread and on a thread with a
// small stack, where parsing, running and freeing the deep tree go on on the interpreter's own
// stack segments.
#include "StackThread.h"
#include "ScriptCaseRunner.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

namespace plat::script {
namespace {

// The limits the parser names in its errors.
constexpr int blockLimit = 1000;
constexpr int expressionLimit = 1000;
constexpr int chainLimit = 2000;

std::string repeated(const std::string& part, int count)
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += part;
    return text;
}

// `depth` blocks one in another, each opened by `open` (with "#" standing for its level) and
// closed by `close`, one a line, around `inner`; then "after".
std::string nestedBlocks(const std::string& open, const std::string& close, int depth, const std::string& inner = "MsgBox \"inner\"")
{
    std::string text;
    for (int level = 1; level <= depth; ++level) {
        std::string line = open;
        for (size_t at = line.find('#'); at != std::string::npos; at = line.find('#'))
            line.replace(at, 1, std::to_string(level));
        text += line + "\n";
    }
    text += inner + "\n";
    text += repeated(close + "\n", depth);
    return text + "MsgBox \"after\"\n";
}

struct NestingCase {
    const char* name;
    std::string text;
    std::vector<std::string> shown;
};

std::string compileError(int line, int column, const std::string& description)
{
    return "compile error 28 line " + std::to_string(line) + " col " + std::to_string(column) + ": " + description;
}

const std::vector<std::string> innerAndAfter = { "inner", "after" };

std::vector<NestingCase> nestingCases()
{
    return {
        { "If200", nestedBlocks("If True Then", "End If", 200), innerAndAfter },
        { "For200", nestedBlocks("For i# = 1 To 1", "Next", 200), innerAndAfter },
        { "ForEach200", nestedBlocks("For Each e# In Array(1)", "Next", 200), innerAndAfter },
        { "Do200", nestedBlocks("Do", "Loop Until True", 200), innerAndAfter },
        { "While200", nestedBlocks("While n = 0", "Wend", 200, "n = 1 : MsgBox \"inner\""), innerAndAfter },
        { "Select200", nestedBlocks("Select Case #\nCase #", "End Select", 200), innerAndAfter },
        { "With200", nestedBlocks("With Bag", "End With", 200), innerAndAfter },
        { "OneLineIf200", repeated("If True Then ", 200) + "MsgBox \"inner\"\nMsgBox \"after\"", innerAndAfter },
        { "InAProcedure200", "Sub Deep\n" + nestedBlocks("If True Then : For j# = 1 To 1", "Next : End If", 100) + "End Sub\nDeep",
            innerAndAfter },
        { "BlocksAtTheLimit", nestedBlocks("If True Then", "End If", blockLimit), innerAndAfter },
        // The statement inside 1,001 blocks is refused, at its position.
        { "BlocksBeyondTheLimit", nestedBlocks("If True Then", "End If", blockLimit + 1),
            { compileError(blockLimit + 2, 1, "Out of stack space: blocks nested more than 1000 deep") } },
        { "OneLineIfsBeyondTheLimit", repeated("If True Then ", blockLimit + 1) + "x = 1",
            { compileError(1, 13 * (blockLimit + 1) + 1, "Out of stack space: blocks nested more than 1000 deep") } },
        // The whole expression is one level: 999 parentheses inside it reach the limit.
        { "ParenthesesAtTheLimit", "MsgBox " + repeated("(", expressionLimit - 1) + "7" + repeated(")", expressionLimit - 1), { "7" } },
        { "CallsAtTheLimit",
            "Function F(v) : F = v + 1 : End Function\nMsgBox " + repeated("F(", expressionLimit - 1) + "0"
                + repeated(")", expressionLimit - 1),
            { std::to_string(expressionLimit - 1) } },
        { "SignsAtTheLimit", "MsgBox " + repeated("- ", expressionLimit - 1) + "1", { "-1" } },
        { "NotsAtTheLimit", "MsgBox " + repeated("Not ", expressionLimit - 1) + "0", { "-1" } },
        { "ParenthesesBeyondTheLimit", "x = " + repeated("(", expressionLimit) + "1" + repeated(")", expressionLimit),
            { compileError(1, 5 + expressionLimit, "Out of stack space: expressions nested more than 1000 deep") } },
        // An operator chain as long as the parser takes runs: 2,000 operators; the 2,001st is
        // refused at the operand it would take.
        { "ChainAtTheLimit", "x = 1" + repeated(" + 1", chainLimit) + "\nMsgBox x", { std::to_string(chainLimit + 1) } },
        { "ChainBeyondTheLimit", "x = 1" + repeated(" + 1", chainLimit + 1),
            { compileError(1, 5 + 4 * (chainLimit + 1), "Out of stack space: more than 2000 operators and members in one expression") } },
        { "MembersAtTheLimit", "Set x = New C : x.c.c" + repeated(".c", chainLimit - 3) + ".v = 1\nMsgBox x.v\n"
              "Class C\nPublic v\nPublic Property Get c : Set c = Me : End Property\nEnd Class", { "1" } },
    };
}

class Nesting : public ::testing::TestWithParam<NestingCase> { };

TEST_P(Nesting, RunsOrNamesTheNestingOnEveryThread)
{
    const NestingCase& row = GetParam();
    EXPECT_EQ(testing::runScriptCase(row.text), row.shown);
    std::vector<std::string> small;
    runOnThread(128 * 1024, [&] { small = testing::runScriptCase(row.text); });
    EXPECT_EQ(small, row.shown);
}

INSTANTIATE_TEST_SUITE_P(Depths, Nesting, ::testing::ValuesIn(nestingCases()),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace plat::script
