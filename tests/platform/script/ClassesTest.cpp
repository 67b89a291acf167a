// The script's own classes, one small script per row: members, properties, default members,
// Me and New, termination order, and the errors of missing or private members and of bad
// class definitions (see ScriptCaseRunner.h for what a run shows).
#include "ScriptCaseRunner.h"

#include <gtest/gtest.h>

namespace plat::script {
namespace {

struct ClassCase {
    const char* name;
    const char* source;
    std::vector<std::string> shown;
};

void PrintTo(const ClassCase& row, std::ostream* out) { *out << row.name; }

class Classes : public ::testing::TestWithParam<ClassCase> { };

TEST_P(Classes, ShowWhatTheLanguageShows) { EXPECT_EQ(testing::runScriptCase(GetParam().source), GetParam().shown); }

// A counter used by several rows.
#define COUNTER_CLASS                                                                                                  \
    "Class Counter\n"                                                                                                  \
    "  Public Count\n"                                                                                                 \
    "  Private stepSize\n"                                                                                             \
    "  Private Sub Class_Initialize : Count = 0 : stepSize = 2 : End Sub\n"                                            \
    "  Public Sub Bump() : Count = Count + stepSize : End Sub\n"                                                       \
    "  Function Twice() : Twice = Count * 2 : End Function\n"                                                          \
    "  Private Sub Hidden() : End Sub\n"                                                                               \
    "  Property Get ReadOnly : ReadOnly = 1 : End Property\n"                                                          \
    "End Class\n"

const ClassCase s_cases[] = {
    { "FieldsAndMethods", COUNTER_CLASS "Set c = New Counter\nc.Bump : c.Bump\nMsgBox c.Count & \" \" & c.Twice()\n"
                                        "c.Count = 7 : Call c.Bump() : MsgBox c.Count",
        { "4 8", "9" } },
    { "MembersComeBeforeGlobals",
        "x = \"global\"\n"
        "Class Shadow\n"
        "  Public x\n"
        "  Sub Class_Initialize : x = \"field\" : End Sub\n"
        "  Function Show : Show = x & \" \" & Helper() & \" \" & Helper : End Function\n"
        "  Private Function Helper : Helper = \"helped\" : End Function\n"
        "End Class\n"
        "Set s = New Shadow\nMsgBox s.Show & \" \" & x",
        { "field helped helped global" } },
    { "EachInstanceHasItsOwnFields", COUNTER_CLASS "Set a = New Counter : Set b = New Counter\na.Bump\n"
                                                   "MsgBox a.Count & \" \" & b.Count & \" \" & (a Is b)",
        { "2 0 False" } },
    { "PropertiesGetLetSet",
        "Class Box\n"
        "  Private m_value, m_item\n"
        "  Property Get Value : Value = m_value : End Property\n"
        "  Property Let Value(v) : m_value = v * 10 : End Property\n"
        "  Property Get Item : Set Item = m_item : End Property\n"
        "  Property Set Item(o) : Set m_item = o : End Property\n"
        "End Class\n"
        "Set b = New Box\nb.Value = 4\nSet b.Item = b\nMsgBox b.Value & \" \" & (b.Item Is b)\n"
        "b.Value = b.Value + 1 : MsgBox b.Value",
        { "40 True", "410" } },
    { "PropertiesWithArguments",
        "Class Grid\n"
        "  Private cells(3)\n"
        "  Property Get Cell(i) : Cell = cells(i) : End Property\n"
        "  Property Let Cell(i, v)\n    If i > 3 Then Exit Property\n    cells(i) = v\n  End Property\n"
        "End Class\n"
        "Set g = New Grid\ng.Cell(2) = \"two\" : g.Cell(9) = \"lost\"\nMsgBox g.Cell(2) & \"|\" & g.Cell(1) & \"|\"",
        { "two||" } },
    { "DefaultProperty",
        "Class List\n"
        "  Private items(2)\n"
        "  Public Default Property Get Item(i) : Item = items(i) : End Property\n"
        "  Property Let Item(i, v) : items(i) = v : End Property\n"
        "End Class\n"
        "Set l = New List\nl.Item(1) = \"one\"\nl(2) = \"two\"\nMsgBox l(1) & \" \" & l.Item(2)",
        { "one two" } },
    { "DefaultFunctionAndValue",
        "Class Greeter\n  Public Default Function Greet(n) : Greet = \"hi \" & n : End Function\nEnd Class\n"
        "Class Temperature\n  Public Default Property Get Degrees : Degrees = 21 : End Property\nEnd Class\n"
        "Set g = New Greeter : Set t = New Temperature\nMsgBox g(\"you\")\nMsgBox t + 1 & \" \" & t & \" \" & VarType(t)",
        { "hi you", "22 21 2" } },
    { "MeTypeNameAndNothing",
        "Class Node\n  Public Name\n  Function Self() : Set Self = Me : End Function\n"
        "  Sub Rename(n) : Me.Name = n : End Sub\nEnd Class\n"
        "Set n = New Node : n.Rename \"first\"\n"
        "MsgBox TypeName(n) & \" \" & (n.Self Is n) & \" \" & IsObject(n) & \" \" & VarType(n) & \" \" & n.Name\n"
        "Set n = Nothing\nMsgBox (n Is Nothing) & \" \" & TypeName(n)",
        { "Node True True 9 first", "True Nothing" } },
    { "ArrayFields",
        "Class Stack\n  Private items()\n  Private size\n"
        "  Sub Class_Initialize : ReDim items(1) : size = 0 : End Sub\n"
        "  Sub Push(v)\n    If size > UBound(items) Then ReDim Preserve items(size * 2)\n    items(size) = v : size = size + 1\n  End Sub\n"
        "  Function Pop() : size = size - 1 : Pop = items(size) : End Function\n"
        "  Public Fixed(2)\nEnd Class\n"
        "Set s = New Stack\nFor i = 1 To 5 : s.Push i * i : Next\nMsgBox s.Pop() & \" \" & s.Pop()\n"
        "s.Fixed(1) = \"f\" : MsgBox UBound(s.Fixed) & s.Fixed(1)",
        { "25 16", "2f" } },
    { "RecursionAndByReference",
        "Class Maths\n  Function Fact(n)\n    If n <= 1 Then Fact = 1 Else Fact = n * Fact(n - 1)\n  End Function\n"
        "  Public Total\n  Sub AddTo(ByRef t) : t = t + 1 : End Sub\n  Sub Run : Total = 1 : AddTo Total : End Sub\nEnd Class\n"
        "Set m = New Maths\nm.Run\nMsgBox m.Fact(5) & \" \" & m.Total",
        { "120 2" } },
    // One text defines a class once (a later text may define it again: ScriptEngineTest).
    { "ClassDefinedTwiceInOneTextIsNameRedefined", "Class A\n  Function Id : Id = 1 : End Function\nEnd Class\n"
                                                   "Class A\n  Function Id : Id = 2 : End Function\nEnd Class\n"
                                                   "Set x = New A : MsgBox x.Id",
        { "compile error 1041 line 4 col 7" } },
    { "InitializeAndTerminateOrder",
        "Class T\n  Public Name\n  Sub Class_Initialize : MsgBox \"init\" : End Sub\n"
        "  Sub Class_Terminate : MsgBox \"bye \" & Name : End Sub\nEnd Class\n"
        "Set a = New T : a.Name = \"a\"\nSet b = New T : b.Name = \"b\"\nSet c = a\nSet a = Nothing\nMsgBox \"a dropped\"\n"
        "Set c = Nothing\nb = Empty\nSub Scope : Dim l : Set l = New T : l.Name = \"local\" : End Sub\nScope\n"
        "MsgBox TypeName(New T)\nSet d = New T : d.Name = \"at close\"\nMsgBox \"end\"",
        { "init", "init", "a dropped", "bye a", "bye b", "init", "bye local", "init", "bye ", "T", "init", "end",
            "bye at close" } },
    { "ChainsTerminateFromTheHead",
        "Class Link\n  Public Name, NextLink\n  Sub Class_Terminate : MsgBox \"bye \" & Name : End Sub\nEnd Class\n"
        "Set head = Nothing\nFor i = 1 To 3\n  Set l = New Link : l.Name = i : Set l.NextLink = head : Set head = l\nNext\n"
        "Set l = Nothing\nSet head = Nothing\nMsgBox \"freed\"",
        { "bye 3", "bye 2", "bye 1", "freed" } },
    { "TerminateCanKeepMeAndStillRunsOnce",
        "Dim keeper\nClass Phoenix\n  Sub Class_Terminate : MsgBox \"terminate\" : Set keeper = Me : End Sub\n  Function Alive : Alive = \"alive\" : End Function\nEnd Class\n"
        "Set p = New Phoenix\nSet p = Nothing\nMsgBox keeper.Alive\nSet keeper = Nothing\nMsgBox \"done\"",
        { "terminate", "alive", "done" } },
    { "ObjectsThatReferToEachOtherAreNotTerminated",
        "Class Pair\n  Public Other\n  Sub Class_Terminate : MsgBox \"bye\" : End Sub\nEnd Class\n"
        "Set a = New Pair : Set b = New Pair\nSet a.Other = b : Set b.Other = a\nSet a = Nothing : Set b = Nothing\nMsgBox \"end\"",
        { "end" } },
    { "ErrorsInTerminateGoToTheHost",
        "Class Bad\n  Sub Class_Terminate : x = 1 / 0 : MsgBox \"not shown\" : End Sub\nEnd Class\n"
        "Set b = New Bad\nSet b = Nothing\nMsgBox \"goes on\"",
        { "reported 11", "goes on" } },
    { "ErrorsInInitializeReachNew",
        "Class Bad\n  Sub Class_Initialize : Err.Raise 1234 : End Sub\n  Sub Class_Terminate : MsgBox \"bye\" : End Sub\nEnd Class\n"
        "On Error Resume Next\nSet b = New Bad\nMsgBox Err.Number & \" \" & TypeName(b)",
        { "1234 Empty" } },
    { "MissingAndPrivateMembers",
        COUNTER_CLASS "Set c = New Counter\nOn Error Resume Next\n"
                      "c.Missing\nMsgBox \"missing \" & Err.Number : Err.Clear\n"
                      "x = c.stepSize\nMsgBox \"private field \" & Err.Number : Err.Clear\n"
                      "c.Hidden\nMsgBox \"private sub \" & Err.Number : Err.Clear\n"
                      "c.ReadOnly = 5\nMsgBox \"read only \" & Err.Number : Err.Clear\n"
                      "c.Bump 1\nMsgBox \"arguments \" & Err.Number : Err.Clear\n"
                      "x = c + 1\nMsgBox \"no default \" & Err.Number : Err.Clear\n"
                      "Set q = New Nowhere\nMsgBox \"no class \" & Err.Number : Err.Clear\n"
                      "Set m = Me\nMsgBox \"Me outside \" & Err.Number",
        { "missing 438", "private field 438", "private sub 438", "read only 438", "arguments 450", "no default 438",
            "no class 506", "Me outside 424" } },
    { "UncaughtErrorInAMethodStopsTheRunAtItsLine",
        "Class C\n  Sub Fail\n    x = 1 / 0\n  End Sub\nEnd Class\nSet c = New C\nc.Fail\nMsgBox \"not reached\"",
        { "error 11 line 3" } },
    { "MultipleDefaults",
        "Class C\n  Public Default Function A : End Function\n  Public Default Function B : End Function\nEnd Class",
        { "compile error 1052 line 3 col 27" } },
    { "DefaultMustBePublic", "Class C\n  Private Default Function A : End Function\nEnd Class", { "compile error 1057 line 2 col 11" } },
    { "DefaultOnlyOnPropertyGet", "Class C\n  Public Default Property Let A(v) : End Property\nEnd Class",
        { "compile error 1058 line 2 col 31" } },
    { "PropertyLetNeedsAnArgument", "Class C\n  Property Let A : End Property\nEnd Class", { "compile error 1054 line 2 col 16" } },
    { "InitializeTakesNoArguments", "Class C\n  Sub Class_Initialize(a) : End Sub\nEnd Class", { "compile error 1053 line 2 col 7" } },
    { "InconsistentPropertyArguments",
        "Class C\n  Property Get A(i) : End Property\n  Property Let A(v) : End Property\nEnd Class",
        { "compile error 1051 line 3 col 16" } },
    { "MemberNamedTwice", "Class C\n  Public x\n  Sub X : End Sub\nEnd Class", { "compile error 1041 line 3 col 7" } },
    // The refused second Let's names must not be bound to the class's members afterwards.
    { "PropertyProcedureDefinedTwice",
        "Class C\n  Private items(2)\n  Property Let Item(i, v) : items(i) = v : End Property\n"
        "  Property Let Item(i, v) : items(i) = v + 1 : End Property\nEnd Class",
        { "compile error 1041 line 4 col 16" } },
    { "PropertyOutsideAClass", "Property Get A : End Property", { "compile error 1048 line 1 col 1" } },
    { "ClassInsideAProcedure", "Sub S\nClass C\nEnd Class\nEnd Sub", { "compile error 1002 line 2 col 1" } },
    { "UnclosedClass", "Class C\n  Public x\n", { "compile error 1014 line 3 col 1" } },
    { "FieldBoundsMustBeConstants", "n = 3\nClass C\n  Public a(n)\nEnd Class", { "compile error 1026 line 3 col 12" } },
};

INSTANTIATE_TEST_SUITE_P(Table, Classes, ::testing::ValuesIn(s_cases),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

TEST(ClassLifetime, ALongChainOfInstancesIsReleasedWithoutDeepeningTheStack)
{
    // Each link holds the next: released one inside the other, 50000 of them would overflow
    // the stack.
    auto shown = testing::runScriptCase("Class Link\n  Public NextLink\nEnd Class\n"
                                        "Set head = Nothing\nFor i = 1 To 50000 : Set l = New Link : Set l.NextLink = head : Set head = l : Next\n"
                                        "Set l = Nothing : Set head = Nothing\nMsgBox \"released\"");
    EXPECT_EQ(shown, std::vector<std::string>({ "released" }));
}

TEST(ClassLifetime, TerminateHandlersAtCloseShareOneRunsLimits)
{
    // A thousand endless Class_Terminate handlers: the first one uses up the budget, the others
    // are stopped before their first statement.
    auto shown = testing::runScriptCase("Class Spin\n  Sub Class_Terminate : MsgBox \"bye\" : Do : Loop : End Sub\nEnd Class\n"
                                        "Dim all(999)\nFor i = 0 To 999 : Set all(i) = New Spin : Next\nMsgBox \"made\"",
        10000);
    EXPECT_EQ(shown, std::vector<std::string>({ "made", "bye" }));
}

} // namespace
} // namespace plat::script
