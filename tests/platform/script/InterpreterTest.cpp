// The interpreter below the engine: limits, re-use of syntax trees, procedures replaced while
// they run, and by-reference passing of array elements.
#include "StackThread.h"
#include "platform/script/ErrObject.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <gtest/gtest.h>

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
