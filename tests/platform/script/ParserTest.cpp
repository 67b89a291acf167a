// The parser: the tree it builds (as dumps) and the errors it reports with their positions.
#include "platform/script/Parser.h"
#include "platform/script/ScriptText.h"

#include <gtest/gtest.h>

namespace plat::script {

bool operator==(const CompileError& a, const CompileError& b)
{
    return a.number == b.number && a.position.line == b.position.line && a.position.column == b.position.column;
}

void PrintTo(const CompileError& error, std::ostream* out)
{
    *out << error.number << "@" << error.position.line << ":" << error.position.column;
}

namespace {

std::string dumpOf(std::u16string_view text)
{
    Parser parser(text);
    auto module = parser.parse();
    EXPECT_TRUE(module->errors.empty()) << toUtf8(text);
    return toUtf8(module->dump());
}

struct DumpCase {
    const char16_t* source;
    const char* dump;
};

class ParserDump : public ::testing::TestWithParam<DumpCase> { };

TEST_P(ParserDump, BuildsTheTree)
{
    EXPECT_EQ(dumpOf(GetParam().source), GetParam().dump);
}

INSTANTIATE_TEST_SUITE_P(Statements, ParserDump,
    ::testing::Values(DumpCase { u"x = 1 + 2 * 3", "(block (assign x (+ %1 (* %2 %3))))" },
        DumpCase { u"x = -2 ^ 2", "(block (assign x (^ (neg %2) %2)))" },
        DumpCase { u"x = 2 ^ -1", "(block (assign x (^ %2 (neg %1))))" },
        DumpCase { u"x = a & b + c", "(block (assign x (& a (+ b c))))" },
        DumpCase { u"x = Not a = b And c", "(block (assign x (and (not (= a b)) c)))" },
        DumpCase { u"x = a Or b Xor c Eqv d Imp e", "(block (assign x (imp (eqv (xor (or a b) c) d) e)))" },
        DumpCase { u"x = a \\ b Mod c", "(block (assign x (mod (\\ a b) c)))" },
        DumpCase { u"x = 40000 + &HFFFF + 1.5", "(block (assign x (+ (+ &40000 %-1) 1.5)))" },
        DumpCase { u"x = &HFFFF& + &O17& + &HFFFFFFFF&", "(block (assign x (+ (+ &65535 %15) %-1)))" },
        DumpCase { u"x = \"h=\" &height &Hour(1) &other", "(block (assign x (& (& (& \"h=\" height) (call Hour %1)) other)))" },
        DumpCase { u"x = a => b Or a =< b Or a >< b", "(block (assign x (or (or (>= a b) (<= a b)) (<> a b))))" },
        DumpCase { u"Dim step, property : step = 1", "(block (dim step property) (assign step %1))" },
        DumpCase { u"Stop : x = 1", "(block (stop) (assign x %1))" },
        DumpCase { u"Set o = New Thing : Me.a = Me", "(block (set o (new Thing)) (assign (. Me a) Me))" },
        DumpCase { u"Foo a, b", "(block (callsub Foo a b))" },
        DumpCase { u"Foo (a)", "(block (callsub Foo (paren a)))" },
        DumpCase { u"Foo (a) + 1, b", "(block (callsub Foo (+ (paren a) %1) b))" },
        DumpCase { u"Call Foo(a, b)", "(block (callsub Foo a b))" },
        DumpCase { u"Foo , b", "(block (callsub Foo missing b))" },
        DumpCase { u"a(1).b.c = 2", "(block (assign (. (. (call a %1) b) c) %2))" },
        DumpCase { u"Set o = Nothing", "(block (set o Nothing))" },
        DumpCase { u"obj.Method x", "(block (callsub (. obj Method) x))" },
        DumpCase { u"With o\n.A = .B\nEnd With", "(block (with o (block (assign (. with A) (. with B)))))" },
        DumpCase { u"If a Then b = 1 Else b = 2", "(block (if a (block (assign b %1)) else (block (assign b %2))))" },
        DumpCase { u"If a Then\nx\nElseIf b Then\ny\nElse\nz\nEnd If",
            "(block (if a (block (callsub x)) b (block (callsub y)) else (block (callsub z))))" },
        DumpCase { u"Select Case v\nCase 1, a + 2, \"t\"\nx\nCase Else\ny\nEnd Select",
            "(block (select v (case %1 (+ a %2) \"t\" (block (callsub x))) (else (block (callsub y)))))" },
        // A statement may follow a Case list on its line without a colon.
        DumpCase { u"Select Case v\nCase 1  x = 200\nCase 2, 3 Foo : y = 1\nCase Else x = 500\nEnd Select",
            "(block (select v (case %1 (block (assign x %200))) (case %2 %3 (block (callsub Foo) (assign y %1))) "
            "(else (block (assign x %500)))))" },
        DumpCase { u"For i = 1 To 10 Step 2\nNext", "(block (for i %1 %10 step %2 (block)))" },
        DumpCase { u"For Each e In list : Next", "(block (foreach e list (block)))" },
        DumpCase { u"Do Until a\nLoop", "(block (do before until a (block)))" },
        DumpCase { u"Do\nLoop While a", "(block (do after while a (block)))" },
        DumpCase { u"While a\nWend", "(block (do before while a (block)))" },
        DumpCase { u"Dim a, b(3), c()", "(block (dim a (b %3) (c)))" },
        DumpCase { u"ReDim Preserve a(n, 2)", "(block (redim-preserve (a n %2)))" },
        DumpCase { u"Const k = 5, s = \"t\"", "(block (const (k %5) (s \"t\")))" },
        DumpCase { u"On Error Resume Next\nOn Error GoTo 0", "(block (on-error resume-next) (on-error goto-0))" },
        DumpCase { u"x = 1 _\n + 2 ' note\nRem also a note", "(block (assign x (+ %1 %2)))" },
        // Rem after a dot is a member name (read, written, called); elsewhere a comment.
        DumpCase { u"v = o.Rem : o.Rem = 1 : o.Rem 2", "(block (assign v (. o Rem)) (assign (. o Rem) %1) (callsub (. o Rem) %2))" },
        DumpCase { u"With o\n.Rem = .Rem : .Rem\nEnd With : Rem x", "(block (with o (block (assign (. with Rem) (. with Rem)) (callsub (. with Rem)))))" },
        DumpCase { u"Sub S(ByVal a, b)\nExit Sub\nEnd Sub", "(sub S (byval a b) (block (exit procedure)))\n(block)" },
        DumpCase { u"Function F()\nF = 1\nEnd Function", "(function F () (block (assign F %1)))\n(block)" },
        DumpCase { u"x = (&H01Or&H02) = 3", "(block (assign x (= (paren (or %1 %2)) %3)))" },
        DumpCase { u"Call (New C).M()", "(block (callsub (. (paren (new C)) M)))" },
        DumpCase { u"y = (F)(x) : Call (((F))) ((x))", "(block (assign y (call F x)) (callsub F (paren x)))" },
        DumpCase { u"Sub S() : x = 1 End Sub", "(sub S () (block (assign x %1)))\n(block)" },
        DumpCase { u"Sub S() End Sub", "(sub S () (block))\n(block)" },
        // A statement may follow a procedure's header on its line, its End too.
        DumpCase { u"Sub OneLine() x = 1 End Sub", "(sub OneLine () (block (assign x %1)))\n(block)" },
        DumpCase { u"Function F() F = 7 End Function", "(function F () (block (assign F %7)))\n(block)" },
        DumpCase { u"Sub S() x = 1\nEnd Sub", "(sub S () (block (assign x %1)))\n(block)" },
        DumpCase { u"If False Then\n  Sub testsub_one_line() x = true End Sub\n  Function testfunc_one_line() testfunc_one_line = true End Function\nEnd If",
            "(sub testsub_one_line () (block (assign x True)))\n"
            "(function testfunc_one_line () (block (assign testfunc_one_line True)))\n(block (if False (block)))" },
        DumpCase { u"Const n = -5, d = #1/2/2000#, h = &HFF, t = True, f = False, u = Null, e = Empty, o = Nothing",
            "(block (const (n (neg %5)) (d #1/2/2000) (h %255) (t True) (f False) (u Null) (e Empty) (o Nothing)))" },
        DumpCase { u"If a Then\nSub S\nEnd Sub\nEnd If", "(sub S () (block))\n(block (if a (block)))" },
        DumpCase { u"Class C\nPrivate m, a(2)\nPublic Default Property Get V\nV = m\nEnd Property\n"
                   u"Property Let V(x)\nm = x\nEnd Property\nSub S\nExit Sub\nEnd Sub\nEnd Class",
            "(class C\n  private (field m)\n  private (field a (2))\n  default (property-get V () (block (assign V m)))"
            "(property-let V (x) (block (assign m x)))\n  (sub S () (block (exit procedure))))\n(block)" }));

struct ErrorCase {
    const char16_t* source;
    std::vector<CompileError> errors;
};

class ParserErrors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(ParserErrors, ReportsEachErrorWithItsPositionAndGoesOn)
{
    Parser parser(GetParam().source);
    auto module = parser.parse();
    EXPECT_EQ(module->errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(Errors, ParserErrors,
    ::testing::Values(ErrorCase { u"x = (1 +\ny = 2", { { ExpectedExpression, { 1, 9 } } } },
        // Two bad lines, each reported; the good line between them is still parsed.
        ErrorCase { u"x = \"open\ny = 1\nz = )", { { UnterminatedString, { 1, 5 } }, { ExpectedExpression, { 3, 5 } } } },
        // A block not closed is named at the line that opens it.
        ErrorCase { u"If a Then\nx = 1\n", { { ExpectedEnd, { 1, 1 } } } },
        ErrorCase { u"For i = 1 10\nNext", { { ExpectedTo, { 1, 11 } }, { ExpectedStatement, { 2, 1 } } } },
        ErrorCase { u"Sub _Click()\nEnd Sub", { { InvalidCharacter, { 1, 5 } } } },
        ErrorCase { u"Foo(1, 2)", { { CannotUseParentheses, { 1, 10 } } } },
        ErrorCase { u"Exit For", { { InvalidExit, { 1, 6 } } } },
        ErrorCase { u"x = 1 2", { { ExpectedEndOfStatement, { 1, 7 } } } },
        ErrorCase { u"Class C\nPublic Default x\nEnd Class\nx = 1 @", { { SyntaxError, { 2, 16 } }, { InvalidCharacter, { 4, 7 } } } },
        ErrorCase { u"Property Get P\nEnd Property", { { MustBeInsideClass, { 1, 1 } }, { ExpectedStatement, { 2, 1 } } } },
        ErrorCase { u"Sub A\nSub B\nEnd Sub\nEnd Sub", { { SyntaxError, { 2, 1 } }, { ExpectedStatement, { 4, 1 } } } },
        // Only a block's own closing words end a statement on its line.
        ErrorCase { u"Sub A\nx = 1 End Loop\nEnd Sub", { { ExpectedEndOfStatement, { 2, 7 } } } },
        // A type after a procedure's header is refused at As; what is no statement there too.
        ErrorCase { u"Sub S() As Long\nEnd Sub", { { ExpectedEndOfStatement, { 1, 9 } }, { ExpectedStatement, { 2, 1 } } } },
        ErrorCase { u"Sub S() 5\nEnd Sub", { { ExpectedStatement, { 1, 9 } } } },
        ErrorCase { u"Function Total() As Double\nTotal = 1\nEnd Function",
            { { ExpectedEndOfStatement, { 1, 18 } }, { ExpectedStatement, { 3, 1 } } } },
        ErrorCase { u"Class C\nPublic Function F() As String\nEnd Function\nEnd Class",
            { { ExpectedEndOfStatement, { 2, 21 } }, { ExpectedStatement, { 3, 1 } } } },
        // Types are no part of the language.
        ErrorCase { u"Dim x As Integer", { { ExpectedEndOfStatement, { 1, 7 } } } },
        ErrorCase { u"Sub S(ByVal x As Long)\nEnd Sub", { { ExpectedCloseParen, { 1, 15 } }, { ExpectedStatement, { 2, 1 } } } },
        // A constant takes one literal, a number with an optional sign; Dim's bounds are
        // integer constants (ReDim's are computed).
        ErrorCase { u"Const K = 2 * 3", { { ExpectedLiteralConstant, { 1, 11 } } } },
        ErrorCase { u"Const B = A & \"-\"", { { ExpectedLiteralConstant, { 1, 11 } } } },
        ErrorCase { u"Const C = Chr(65)", { { ExpectedLiteralConstant, { 1, 11 } } } },
        ErrorCase { u"Const a = 1, b = (2)", { { ExpectedLiteralConstant, { 1, 18 } } } },
        ErrorCase { u"Const s = -\"x\"", { { ExpectedLiteralConstant, { 1, 11 } } } },
        ErrorCase { u"Const k = -5 ^ 2", { { ExpectedLiteralConstant, { 1, 11 } } } },
        ErrorCase { u"Dim n : Dim a(n)", { { ExpectedIntegerConstant, { 1, 15 } } } },
        ErrorCase { u"Dim a(2, n + 1)", { { ExpectedIntegerConstant, { 1, 10 } } } },
        ErrorCase { u"Dim a(\"3\")", { { ExpectedIntegerConstant, { 1, 7 } } } },
        ErrorCase { u"n = 3 : ReDim a(n)", {} },
        // Blocks a procedure's End finds open, innermost last; the procedure itself closes.
        ErrorCase { u"Sub S()\nIf a Then\nx = 1\nEnd Sub\nx = 2", { { ExpectedEnd, { 2, 1 } } } },
        ErrorCase { u"Sub S()\nFor i = 1 To 3\nDo\nEnd Sub", { { ExpectedNext, { 2, 1 } }, { ExpectedLoop, { 3, 1 } } } },
        ErrorCase { u"Function F()\n  For Each e In a\nEnd Function", { { ExpectedNext, { 2, 3 } } } },
        ErrorCase { u"Sub S()\nWhile a\nEnd Sub", { { ExpectedWend, { 2, 1 } } } },
        ErrorCase { u"Sub S()\nSelect Case a\nCase 1\nEnd Sub", { { ExpectedEnd, { 2, 1 } } } },
        ErrorCase { u"Sub S()\nWith a\nEnd Sub", { { ExpectedEnd, { 2, 1 } } } },
        ErrorCase { u"If a Then\nSub S\nIf b Then\nEnd Sub\nEnd If", { { ExpectedEnd, { 3, 1 } } } },
        ErrorCase { u"x = #13/45/2000#", { { SyntaxError, { 1, 5 } } } },
        ErrorCase { u"Sub S()\nSelect Case 1\nCase Else\nx\nCase Else\ny\nEnd Select\nEnd Sub",
            { { SyntaxError, { 5, 10 } }, { ExpectedStatement, { 7, 1 } } } },
        // A variable declared twice in one scope of one text is "Name redefined"; a procedure's
        // own names are another scope. A procedure defined again replaces the earlier one.
        ErrorCase { u"Dim q : Dim q", { { NameRedefined, { 1, 13 } } } },
        ErrorCase { u"Dim a, b, A", { { NameRedefined, { 1, 11 } } } },
        ErrorCase { u"Sub Twice\nEnd Sub\nSub Twice\nEnd Sub", {} },
        ErrorCase { u"Sub F\nEnd Sub\nFunction F()\nEnd Function\nFunction f(a)\nEnd Function", {} },
        ErrorCase { u"Const k = 1\nDim k", { { NameRedefined, { 2, 5 } } } },
        ErrorCase { u"Dim F\nFunction F()\nEnd Function", { { NameRedefined, { 2, 10 } } } },
        ErrorCase { u"Class C\nEnd Class\nSub C\nEnd Sub", { { NameRedefined, { 3, 5 } } } },
        ErrorCase { u"Sub S\nEnd Sub\nClass S\nEnd Class", { { NameRedefined, { 3, 7 } } } },
        ErrorCase { u"Sub S(p)\nDim p\nEnd Sub", { { NameRedefined, { 2, 5 } } } },
        ErrorCase { u"Sub S()\nDim x\nIf 1 Then\nConst x = 2\nEnd If\nEnd Sub", { { NameRedefined, { 4, 7 } } } },
        ErrorCase { u"Dim x\nSub S()\nDim x\nEnd Sub\nSub T(x)\nEnd Sub", {} },
        // Case takes a list of expressions: no ranges, no Is. What follows the list on its line
        // there is no statement.
        ErrorCase { u"Select Case v\nCase 1 To 10\nx\nEnd Select",
            { { ExpectedEndOfStatement, { 2, 8 } }, { ExpectedStatement, { 4, 1 } } } },
        ErrorCase { u"Select Case v\nCase Is > 4\nx\nEnd Select",
            { { ExpectedExpression, { 2, 6 } }, { ExpectedStatement, { 4, 1 } } } },
        ErrorCase { u"Select Case v\nCase 2 To 5 x = 1\nEnd Select", { { ExpectedEndOfStatement, { 2, 8 } }, { ExpectedStatement, { 3, 1 } } } },
        ErrorCase { u"Select Case v\nCase 0\nCase Is < 0 x = 1\nEnd Select",
            { { ExpectedExpression, { 3, 6 } }, { ExpectedStatement, { 4, 1 } } } }));

// A block not closed says which, and what ended first.
TEST(Parser, AnUnclosedBlockIsNamedWhereItOpens)
{
    struct Row {
        const char16_t* source;
        const char16_t* description;
    };
    const Row rows[] = {
        { u"Sub S()\n  If a Then\nEnd Sub", u"Expected 'End If': the If on this line is not closed before the end of its Sub" },
        { u"Function F()\nFor i = 1 To 2\nEnd Function",
            u"Expected 'Next': the For on this line is not closed before the end of its Function" },
        { u"Do While a\nx = 1", u"Expected 'Loop': the Do on this line is not closed before the end of the text" },
        { u"Select Case a\nCase 1", u"Expected 'End Select': the Select Case on this line is not closed before the end of the text" },
        { u"Class C\nSub M\nWith a\nEnd Sub\nEnd Class",
            u"Expected 'End With': the With on this line is not closed before the end of its Sub" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(toUtf8(row.source));
        Parser parser(row.source);
        auto module = parser.parse();
        ASSERT_EQ(module->errors.size(), 1u);
        EXPECT_EQ(toUtf8(module->errors.front().description), toUtf8(row.description));
    }
}

TEST(Parser, DeepNestingIsRefusedNotOverflowingTheStack)
{
    std::u16string text = u"x = " + std::u16string(5000, u'(') + u"1" + std::u16string(5000, u')');
    Parser parser(text);
    auto module = parser.parse();
    ASSERT_FALSE(module->errors.empty());
    EXPECT_EQ(module->errors.front().number, OutOfStackSpace);
}

TEST(Parser, VeryLongOperatorChainsAreRefusedNotOverflowingTheStack)
{
    std::u16string text = u"x = 1";
    for (int index = 0; index < 5000; ++index)
        text += u" + 1";
    Parser parser(text);
    auto module = parser.parse();
    ASSERT_FALSE(module->errors.empty());
    EXPECT_EQ(module->errors.front().number, OutOfStackSpace);
    // A long chain of moderate length still parses.
    std::u16string shorter = u"x = a";
    for (int index = 0; index < 500; ++index)
        shorter += u" & a.b(1).c";
    Parser accepted(shorter);
    EXPECT_TRUE(accepted.parse()->errors.empty());
}

TEST(Parser, ProceduresAreCollectedAndTheLastDefinitionOfANameKept)
{
    Parser parser(u"Sub A()\nx = 1\nEnd Sub\nSub B(p)\nEnd Sub\nb = 2");
    auto module = parser.parse();
    ASSERT_TRUE(module->errors.empty());
    ASSERT_EQ(module->procedures.size(), 2u);
    EXPECT_EQ(module->procedures[1]->parameters.size(), 1u);
    EXPECT_EQ(module->statements.size(), 1u);
    // The same name again in the same text (in any letter case) replaces the earlier procedure.
    Parser twice(u"Sub A()\nx = 1\nEnd Sub\nSub a(p)\nEnd Sub\nb = 2");
    auto again = twice.parse();
    EXPECT_TRUE(again->errors.empty());
    ASSERT_EQ(again->procedures.size(), 1u);
    EXPECT_EQ(again->procedures[0]->parameters.size(), 1u);
}

} // namespace
} // namespace plat::script
