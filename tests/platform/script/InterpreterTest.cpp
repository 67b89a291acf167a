// The interpreter below the engine: limits, re-use of syntax trees, procedures replaced while
// they run, and by-reference passing of array elements.
#include "StackThread.h"
#include "platform/script/ErrObject.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <gtest/gtest.h>

#include <chrono>

namespace plat::script {
namespace {

class CollectingHost : public InterpreterHost {
public:
    int32_t showMessage(std::u16string_view text, int32_t, std::u16string_view) override
    {
        shown.push_back(toUtf8(text));
        return 1;
    }
    std::vector<std::string> shown;
};

std::string globalText(Interpreter& interpreter, std::u16string_view name)
{
    Value* value = interpreter.findGlobal(name);
    return value ? toUtf8(toText(*value)) : std::string("<none>");
}

int32_t runError(Interpreter& interpreter, std::u16string_view text)
{
    auto module = Interpreter::compile(text);
    EXPECT_TRUE(module->errors.empty());
    try {
        interpreter.run(*module);
    } catch (const ScriptError& error) {
        return error.number();
    }
    return 0;
}

TEST(Interpreter, SyntaxTreeRunByTwoInterpretersKeepsTheirGlobalsApart)
{
    // Each interpreter caches where a global lives; the cache of one must never serve the other.
    auto module = Interpreter::compile(u"s = s & \"x\"");
    std::unique_ptr<Interpreter> first = std::make_unique<Interpreter>();
    first->run(*module);
    first->run(*module);
    EXPECT_EQ(globalText(*first, u"s"), "xx");
    first.reset();
    Interpreter second;
    second.run(*module);
    EXPECT_EQ(globalText(second, u"s"), "x");
}

TEST(Interpreter, TextAndArrayLimitsGiveErrorsNotHugeAllocations)
{
    Interpreter interpreter;
    ScriptLimits limits;
    limits.maximumTextLength = 1000;
    limits.maximumArrayElements = 100;
    interpreter.setLimits(limits);
    EXPECT_EQ(runError(interpreter, u"s = Space(2000)"), OutOfStringSpace);
    EXPECT_EQ(runError(interpreter, u"s = \"ab\" : For i = 1 To 20 : s = s & s : Next"), OutOfStringSpace);
    EXPECT_EQ(runError(interpreter, u"ReDim a(1000)"), OutOfMemory);
    EXPECT_EQ(runError(interpreter, u"Dim b(20, 20)"), OutOfMemory);
    EXPECT_EQ(runError(interpreter, u"ReDim c(-5)"), SubscriptOutOfRange);
    EXPECT_EQ(runError(interpreter, u"ReDim d(10)"), 0);
}

// Arrays in arrays are copied and freed without recursion: a chain deeper than a small
// thread's stack could follow, level by level, is built, copied, walked and freed there.
TEST(Interpreter, ArraysNestInArraysToAnyDepthOnASmallStack)
{
    runOnThread(64 * 1024, [] {
        Interpreter interpreter;
        ScriptLimits limits;
        limits.maximumStatements = 100'000'000;
        interpreter.setLimits(limits);
        EXPECT_EQ(runError(interpreter, u"l = Empty : For i = 1 To 1500 : l = Array(i, l) : Next\n"
                                        u"copy = l : l = Empty\n"
                                        u"sum = 0 : depth = 0\n"
                                        u"Do While IsArray(copy) : sum = sum + copy(0) : depth = depth + 1 : copy = copy(1) : Loop"),
            0);
        EXPECT_EQ(globalText(interpreter, u"depth"), "1500");
        EXPECT_EQ(globalText(interpreter, u"sum"), "1125750");
    });
}

// What page authors write over long texts and lists costs the work done, not its square: a walk
// over 1 MB character by character and the scan from comma to comma (built-ins share the text
// they read), 40,000 ReDim Preserve appends (the elements are moved, not copied), arrays nested
// 10,000 deep (each level is copied once, one level deep). Each took from 20 s to minutes when it
// grew with the square; the bound leaves room for a busy machine, and a sanitizer build (whose
// unoptimised interpreter walks the megabyte some twenty times slower) has it as many times over
// as the build is slower.
TEST(Interpreter, LongTextsListsAndNestedArraysCostTheirWorkNotItsSquare)
{
    struct Case {
        const char16_t* script;
        const char16_t* result; // the global s
    };
    const Case cases[] = {
        { u"t = String(999, \"a\") & \",\" & String(1047576, \"a\")\n"
          u"For i = 1 To Len(t) : c = Mid(t, i, 1) : If c = \",\" Then s = s & i\nNext",
            u"1000" },
        { u"t = Replace(String(104858, \"a\"), \"a\", \"abcdefghi,\") : s = 0\n"
          u"pos = InStr(t, \",\") : Do While pos > 0 : s = s + 1 : pos = InStr(pos + 1, t, \",\") : Loop",
            u"104858" },
        { u"ReDim a(0) : For k = 1 To 40000 : ReDim Preserve a(k) : a(k) = k : Next : s = UBound(a) & \" \" & a(40000)",
            u"40000 40000" },
        { u"a = 0 : For i = 1 To 10000 : a = Array(a) : Next\n"
          u"b = a : s = 0 : Do While IsArray(b) : b = b(0) : s = s + 1 : Loop",
            u"10000" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(toUtf8(row.script));
        Interpreter interpreter;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runError(interpreter, row.script), 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(globalText(interpreter, u"s"), toUtf8(row.result));
        EXPECT_LT(seconds, 15.0 * VN_BUILD_SLOWNESS);
    }
}

TEST(Interpreter, StatementBudgetStopsEvenUnderResumeNext)
{
    Interpreter interpreter;
    ScriptLimits limits;
    limits.maximumStatements = 500;
    interpreter.setLimits(limits);
    auto module = Interpreter::compile(u"On Error Resume Next\nDo\nx = 1 / 0\nLoop");
    try {
        interpreter.run(*module);
        FAIL() << "the loop was not stopped";
    } catch (const ScriptError& error) {
        EXPECT_TRUE(error.isStop());
        EXPECT_EQ(error.hresult(), int32_t(0x80004004));
    }
}

// A host item whose one member runs a text on the interpreter (a re-entrant parse).
class ParsingObject : public ScriptObject {
public:
    ParsingObject(Interpreter*& interpreter, std::u16string text)
        : m_interpreter(interpreter)
        , m_text(std::move(text))
    {
    }
    std::optional<int32_t> memberId(std::u16string_view name) override
    {
        return equalsFolded(name, u"Swap") ? std::optional<int32_t>(1) : std::nullopt;
    }
    Value invoke(int32_t, uint16_t, std::span<Value>) override
    {
        auto module = Interpreter::compile(m_text);
        m_interpreter->run(*module);
        return {};
    }

private:
    Interpreter*& m_interpreter;
    std::u16string m_text;
};

class SwappingHost : public CollectingHost {
public:
    std::optional<ExternalName> findName(std::u16string_view name) override
    {
        if (!equalsFolded(name, u"Item"))
            return std::nullopt;
        return ExternalName { item, std::nullopt };
    }
    std::shared_ptr<ScriptObject> item;
};

TEST(Interpreter, ProcedureReplacedWhileRunningKeepsItsOwnBody)
{
    SwappingHost host;
    Interpreter* running = nullptr;
    host.item = std::make_shared<ParsingObject>(running, u"Sub P(n)\nMsgBox \"new \" & n\nEnd Sub");
    Interpreter interpreter(&host);
    running = &interpreter;
    auto module = Interpreter::compile(
        u"Sub P(n)\nDim local\nlocal = \"old end \" & n\nMsgBox \"old \" & n\nItem.Swap\nMsgBox local\nEnd Sub\nP 1\nP 2");
    ASSERT_TRUE(module->errors.empty());
    interpreter.run(*module);
    EXPECT_EQ(host.shown, std::vector<std::string>({ "old 1", "old end 1", "new 2" }));
}

TEST(Interpreter, ArrayElementPassedByReferenceIsWrittenBack)
{
    Interpreter interpreter;
    auto module = Interpreter::compile(
        u"Sub Grow(x)\nx = x * 10\nEnd Sub\nSub Shrink(x)\nReDim a(0)\nx = 5\nEnd Sub\nDim a(2)\na(1) = 4\nGrow a(1)\nr = a(1)\n"
        u"On Error Resume Next\nShrink a(1)\ne = Err.Number");
    ASSERT_TRUE(module->errors.empty());
    interpreter.run(*module);
    EXPECT_EQ(globalText(interpreter, u"r"), "40");
    // A fixed array cannot be re-dimensioned, least of all while an element is lent out.
    EXPECT_EQ(globalText(interpreter, u"e"), "10");
}

TEST(Interpreter, ErrObjectKeepsTheLastCaughtError)
{
    Interpreter interpreter;
    auto module = Interpreter::compile(u"On Error Resume Next\nx = CLng(\"z\")\nn = Err.Number\nd = Err.Description\ns = Err.Source");
    interpreter.run(*module);
    EXPECT_EQ(globalText(interpreter, u"n"), "13");
    EXPECT_EQ(globalText(interpreter, u"d"), "Type mismatch");
    EXPECT_EQ(globalText(interpreter, u"s"), "VBScript runtime error");
    EXPECT_EQ(interpreter.err().number(), 13);
}

} // namespace
} // namespace plat::script
