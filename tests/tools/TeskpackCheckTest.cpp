// teskpack's checks of a project source, run as the program: one small source that packs
// cleanly, and a table of one-line changes, each of which must stop teskpack with status 2, one
// message naming the changed line and no document; the changes that are no mistakes still
// pack in silence, as does every source of the examples and of the tests' fixtures. Its usage.
#include "ToolRun.h"

#include "support/ProgramRun.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#if defined(VN_TESKPACK_PATH)

namespace tools_test {
namespace {

namespace fs = std::filesystem;

// Line n of the base is kBase[n - 1].
const std::vector<std::string> kBase = {
    "document \"Checks\"",                  // 1
    "handler OnLoadDocument()",             // 2
    "end handler",                          // 3
    "page \"One\" start",                   // 4
    "  handler OnEnteringPage()",           // 5
    "    MsgBox \"in\"",                    // 6
    "  end handler",                        // 7
    "  plugcompo Sum 10 10 60 30",          // 8
    "    processor IntAdd",                 // 9
    "    input a integer 2",                // 10
    "    connect res -> Shown.val",         // 11
    "  end plugcompo",                      // 12
    "  plugcompo Shown 10 50 60 30",        // 13
    "    processor IntegerDisplay",         // 14
    "  end plugcompo",                      // 15
    "  plugcompo Half 10 90 60 30",         // 16
    "    processor Add",                    // 17
    "    input b real 0.5",                 // 18
    "  end plugcompo",                      // 19
    "  plugcompo Label 10 130 60 30",       // 20
    "    processor TextDisplay",            // 21
    "    input val text \"x\"",             // 22
    "  end plugcompo",                      // 23
    "  plugcompo Source 80 10 40 20",       // 24
    "    processor IntegerScriptSrc",       // 25
    "    connect val -> Sink.val",          // 26
    "  end plugcompo",                      // 27
    "  plugcompo Sink 80 40 40 20",         // 28
    "    processor IntegerScriptSink",      // 29
    "    handler SendInteger(Val)",         // 30
    "      MsgBox Val",                     // 31
    "    end handler",                      // 32
    "  end plugcompo",                      // 33
    "  plugcompo Step 80 70 40 20",         // 34
    "    processor IntegerConstant",        // 35
    "    data str=3",                       // 36
    "    connect val -> Sum.b",             // 37
    "  end plugcompo",                      // 38
    "end page",                             // 39
};

// The base with line `line` replaced by `text` (which may hold several lines).
std::string sourceWith(int line, const std::string& text)
{
    std::string source;
    for (size_t i = 0; i < kBase.size(); ++i)
        source += (int(i) + 1 == line ? text : kBase[i]) + "\n";
    return source;
}

struct Packed {
    ToolRun run;
    std::string source;   // the source's path
    bool documentWritten = false;
    std::string document; // its bytes
};

Packed pack(const std::string& text)
{
    static int s_count = 0;
    const std::string base = vn::testing::scratchFolder() + "/checked-" + std::to_string(++s_count);
    Packed packed;
    packed.source = base + ".tesk";
    EXPECT_TRUE(writeFile(packed.source, text));
    packed.run = runTool(VN_TESKPACK_PATH, "'" + packed.source + "' '" + base + ".tsk'");
    packed.documentWritten = fs::exists(base + ".tsk");
    if (packed.documentWritten)
        packed.document = vn::test::readFile(base + ".tsk");
    return packed;
}

TEST(TeskpackChecks, TheBaseSourcePacksInSilence)
{
    Packed packed = pack(sourceWith(0, ""));
    EXPECT_EQ(packed.run.status, 0);
    EXPECT_EQ(packed.run.errors, "");
    EXPECT_TRUE(packed.documentWritten);
}

struct Mistake {
    const char* name;
    int line;
    const char* text;
    const char* says;   // a part of the message after "FILE:LINE: "
    int at = 0;         // the line named, when the text adds lines before it
    bool whole = false; // `says` is the whole message
};

class TeskpackMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(TeskpackMistake, StopsWithOneMessageNamingItsLine)
{
    const Mistake& mistake = GetParam();
    Packed packed = pack(sourceWith(mistake.line, mistake.text));
    EXPECT_EQ(packed.run.status, 2);
    EXPECT_FALSE(packed.documentWritten) << "nothing is written";
    const std::vector<std::string> lines = linesOf(packed.run.errors);
    ASSERT_EQ(lines.size(), 1u) << packed.run.errors;
    const std::string start = packed.source + ":" + std::to_string(mistake.at ? mistake.at : mistake.line) + ": ";
    EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(mistake.says), std::string::npos) << lines[0];
    if (mistake.whole) {
        EXPECT_EQ(lines[0], start + mistake.says);
    }
}

// An object (given by class id, so not looked into) named NAME with one handler for EVENT.
std::string objectWithHandler(const std::string& name, const std::string& event)
{
    return "  object \"{00000000-0000-0000-0000-0000000000AA}\" " + name + " 150 10 20 20\n    handler " + event
        + "()\n    end handler\n  end object\nend page";
}

const std::string kLongName(300, 'S');
const std::string kLongEvent(256, 'E');
const std::string kObjectWithALongName = objectWithHandler(kLongName, "Anything");
const std::string kObjectNameMessage = "object name " + kLongName.substr(0, 32) + "... has 300 characters; a script name has at most 255";
const std::string kHandlerWithALongEvent = objectWithHandler("Logo", kLongEvent);
const std::string kHandlerNameMessage =
    "handler Logo_" + kLongEvent.substr(0, 27) + "...: the name of its Sub has 261 characters; a script name has at most 255";

INSTANTIATE_TEST_SUITE_P(
    Table, TeskpackMistake,
    ::testing::Values(
        Mistake{"UnknownType", 9, "    processor IntAdder", "unknown processor type 'IntAdder'; did you mean 'IntAdd'?"},
        Mistake{"UnknownInputPort", 11, "    connect res -> Shown.value",
                "Shown (IntegerDisplay) has no input 'value' (inputs: hintId, look, style, val)"},
        Mistake{"UnknownOutputPort", 11, "    connect sum -> Shown.val", "Sum (IntAdd) has no output 'sum' (outputs: res)"},
        Mistake{"UnknownPortOfAnInput", 10, "    input c integer 2", "Sum (IntAdd) has no input 'c' (inputs: a, b)"},
        Mistake{"EventIntoData", 26, "    connect val -> Sum.a",
                "Source.val is an event output and Sum.a a data input (both IntegerToken); put a holder (IntegerHolder)"},
        Mistake{"DataIntoEvent", 11, "    connect res -> Sink.val",
                "Sum.res is a data output and Sink.val an event input (both IntegerToken); put a watcher (IntegerWatcher"},
        Mistake{"IntegerIntoText", 11, "    connect res -> Label.val",
                "Sum.res gives IntegerToken and Label.val takes TextToken: the token types differ"},
        Mistake{"TextValueOnARealInput", 18, "    input b text \"x\"",
                "Half.b takes RealToken: write a real (or an integer), not a text"},
        Mistake{"BooleanValueOnAnIntegerInput", 10, "    input a boolean true",
                "Sum.a takes IntegerToken: write an integer, not a boolean"},
        Mistake{"SinkHandlerForAnEventItDoesNotFire", 30, "    handler SendText(Val)",
                "handler Sink_SendText: Sink (IntegerScriptSink) fires SendInteger, not SendText"},
        Mistake{"HandlerOfAProcessorThatFiresNothing", 14, "    handler SendInteger(Val)\n    end handler\n    processor IntegerDisplay",
                "Shown (IntegerDisplay) fires no events"},
        Mistake{"PageHandlerForADocumentEvent", 5, "  handler OnLoadDocument()",
                "handler TeskPage_OnLoadDocument: a page fires OnEnteringPage, OnExitingPage or OnBeginPaint, not OnLoadDocument"},
        Mistake{"PageHandlerInTheWrongCase", 5, "  handler onEnteringPage()", "(the names count case here)"},
        Mistake{"DocumentHandlerForAPageEvent", 2, "handler OnEnteringPage()",
                "the document fires OnLoadDocument or OnCloseDocument, not OnEnteringPage"},
        Mistake{"SinkHandlerThatDoesNotCompile", 31, "      MsgBox (Val", "handler Sink_SendInteger: "},
        Mistake{"PageHandlerThatDoesNotCompile", 6, "    MsgBox \"in", "handler TeskPage_OnEnteringPage: "},
        // A handler takes the values its event gives, as the player calls it.
        Mistake{"SinkHandlerTakingTooFew", 30, "    handler SendInteger()",
                "handler Sink_SendInteger: SendInteger gives its handler one value (Val), not none; write handler SendInteger(Val)"},
        Mistake{"SinkHandlerTakingTooMany", 30, "    handler SendInteger(Val, Extra)",
                "handler Sink_SendInteger: SendInteger gives its handler one value (Val), not 2; write handler SendInteger(Val)"},
        Mistake{"PageHandlerTakingAValue", 5, "  handler OnEnteringPage(Val)",
                "handler TeskPage_OnEnteringPage: OnEnteringPage gives its handler no value, not 1; write handler OnEnteringPage()"},
        Mistake{"DocumentHandlerTakingAValue", 2, "handler OnLoadDocument(a, b)",
                "handler TeskDocument_OnLoadDocument: OnLoadDocument gives its handler no value, not 2"},
        // A handler without its end is named at its first line, not found in what follows it.
        Mistake{"SinkHandlerWithoutItsEnd", 32, "      MsgBox 2", "handler Sink_SendInteger has no \"end handler\"", 30},
        Mistake{"PageHandlerWithoutItsEnd", 7, "    MsgBox 2", "handler TeskPage_OnEnteringPage has no \"end handler\"", 5},
        Mistake{"DocumentHandlerWithoutItsEnd", 3, "  x = 1", "handler TeskDocument_OnLoadDocument has no \"end handler\"", 2},
        // A value or a connection given twice is named with the first.
        Mistake{"TwoInputValuesForOnePort", 10, "    input a integer 2\n    input a integer 3",
                "a second input value for Sum.a (the first is at line 10)", 11},
        Mistake{"TheSameConnectionTwice", 11, "    connect res -> Shown.val\n    connect res -> Shown.val",
                "connect: Sum.res -> Shown.val is written twice (the first at line 11)", 12},
        Mistake{"RealBeyondTheLargestFloat", 18, "    input b real 3.4028236e38",
                "real 3.4028236e38 is beyond the 32-bit float range"},
        Mistake{"UnknownProjectDataAttribute", 36, "    data value=3", "unknown project data attribute 'value' ("},
        Mistake{"ProjectDataAttributeGivenTwice", 36, "    data str=5;str=6",
                "project data attribute 'str' is given twice: 'str=5', then 'str=6'", 36, true},
        // A constant's value keeps its blanks: a Boolean's text starting with a blank is False.
        Mistake{"BooleanConstantStartingWithABlank", 39,
                "  plugcompo Flag 150 10 40 20\n    processor BooleanConstant\n    data \"str= True\"\n  end plugcompo\nend page",
                "invalid Boolean \" True\" (True or False) for Flag (BooleanConstant)", 41, true},
        // A script finds a name among the language's and the script items' before the objects'.
        Mistake{"ObjectNamedAsAFunctionOfTheScriptLanguage", 39,
                "  plugcompo Len 150 10 40 20\n    processor TextDisplay\n  end plugcompo\nend page",
                "object name Len: by it the scripts reach the script language's function Len, never this object", 39, true},
        Mistake{"ObjectNamedAsAScriptItem", 39,
                "  plugcompo TeskPage 150 10 40 20\n    processor TextDisplay\n  end plugcompo\nend page",
                "object name TeskPage: by it the scripts reach the script item TeskPage, never this object", 39, true},
        Mistake{"SequenceValueOnATextInput", 22, "    input val sequence \"[a | b]\"",
                "Label.val takes TextToken: write a text, not a sequence"},
        Mistake{"TextValueOnASequenceInput", 39,
                "  plugcompo List 150 50 60 60\n    processor TextSeqDisplay\n    input val text \"a\"\n  end plugcompo\nend page",
                "List.val takes TextSeqToken: write a sequence (input PORT sequence \"[a | b]\"), not a text", 41},
        Mistake{"SequenceWithoutBrackets", 39,
                "  plugcompo List 150 50 60 60\n    processor TextSeqDisplay\n    input val sequence \"a | b\"\n  end plugcompo\nend page",
                "invalid sequence \"a | b\" for List.val", 41},
        // Scripts reach objects by name whatever the case: the first of the page would take both.
        Mistake{"ObjectNamesDifferingOnlyInCase", 39,
                "  plugcompo sink 150 10 40 20\n    processor IntegerDisplay\n  end plugcompo\nend page",
                "a second object named sink on this page: Sink at line 28 differs only in case, and scripts reach both by "
                "either name",
                39, true},
        Mistake{"ObjectNameGivenTwice", 39, "  plugcompo Sink 150 10 40 20\n    processor IntegerDisplay\n  end plugcompo\nend page",
                "a second object named Sink on this page (the first is at line 28)", 39, true},
        // A constant's value is read as an input value of its type is.
        Mistake{"IntegerConstantOfAWord", 36, "    data str=seven", "invalid integer \"seven\" for Step (IntegerConstant)", 36,
                true},
        Mistake{"IntegerConstantWithALetterAfterItsDigits", 36, "    data str=7x",
                "invalid integer \"7x\" for Step (IntegerConstant)", 36, true},
        Mistake{"IntegerConstantBeyond32Bits", 36, "    data str=99999999999",
                "integer 99999999999 is out of range -2147483648 to 2147483647 for Step (IntegerConstant)", 36, true},
        Mistake{"RealConstantWithADecimalComma", 39,
                "  plugcompo Rate 150 10 40 20\n    processor RealConstant\n    data str=0,5\n  end plugcompo\nend page",
                "invalid real \"0,5\" for Rate (RealConstant)", 41, true},
        Mistake{"RealThatBecomesZeroAsAFloat", 18, "    input b real 1e-50",
                "real 1e-50 is too close to 0 for a 32-bit float: it would be 0", 18, true},
        // A statement the last of which would win is given once.
        Mistake{"SecondHandlerOfAnObjectForOneEvent", 32, "    end handler\n    handler sendInteger(Val)\n      MsgBox 2\n    end handler",
                "a second handler Sink_sendInteger (the first is at line 30)", 33, true},
        Mistake{"SecondHandlerOfAPageForOneEvent", 7, "  end handler\n  handler OnEnteringPage()\n  end handler",
                "a second handler TeskPage_OnEnteringPage (the first is at line 5)", 8, true},
        Mistake{"SecondHandlerOfTheDocumentForOneEvent", 3, "end handler\nhandler OnLoadDocument()\nend handler",
                "a second handler TeskDocument_OnLoadDocument (the first is at line 2)", 4, true},
        Mistake{"SecondStartPage", 39, "end page\npage \"Two\" start\nend page", "a second start page (the first is at line 4)", 40,
                true},
        Mistake{"SecondDocumentStatement", 1, "document \"Checks\"\ndocument \"Again\"",
                "a second document statement (the first is at line 1)", 2, true},
        Mistake{"SecondWindowStatement", 1, "document \"Checks\"\nwindow 640 480\nwindow 800 600",
                "a second window statement (the first is at line 2)", 3, true},
        Mistake{"SecondProcessorLine", 9, "    processor IntAdd\n    processor IntSub",
                "a second processor line in plugcompo Sum (the first is at line 9)", 10, true},
        // A closing line is named where it stands, with what was expected there.
        Mistake{"EndHandlerInCapitals", 32, "    End Handler",
                "\"End Handler\" does not end handler Sink_SendInteger: write \"end handler\" (statement words are lower "
                "case, one blank between them)",
                32, true},
        Mistake{"EndHandlerInOneWord", 32, "    endhandler",
                "\"endhandler\" does not end handler Sink_SendInteger: write \"end handler\" (statement words are lower "
                "case, one blank between them)",
                32, true},
        Mistake{"EndHandlerWithTwoBlanks", 32, "    end  handler",
                "\"end  handler\" does not end handler Sink_SendInteger: write \"end handler\" (statement words are lower "
                "case, one blank between them)",
                32, true},
        Mistake{"EndPageInCapitals", 39, "End Page",
                "write \"end page\", not \"End Page\" (statement words are lower case, one blank between them)", 39, true},
        // The script engine takes names of at most 255 characters: the name is named at its line.
        Mistake{"ObjectNameBeyondTheScriptLimit", 39, kObjectWithALongName.c_str(), kObjectNameMessage.c_str(), 39, true},
        Mistake{"HandlerNameBeyondTheScriptLimit", 39, kHandlerWithALongEvent.c_str(), kHandlerNameMessage.c_str(), 40,
                true},
        // A word of the script language is no object name: Rem.InjectText would be a comment.
        Mistake{"ObjectNamedAfterAWordOfTheScriptLanguage", 39,
                "  plugcompo Rem 150 10 40 20\n    processor TextDisplay\n  end plugcompo\nend page",
                "object name \"Rem\" is not a script identifier: the script language reserves the word Rem", 39, true},
        // A script finds a name on its own page first: an object named as one of the main page
        // hides it there, whether the main page comes first or last, whatever the case.
        Mistake{"ObjectNamedAsOneOfTheMainPage", 3,
                "end handler\nmain \"Main\"\n  plugcompo Shown 10 10 40 20\n    processor SignalScriptSrc\n"
                "  end plugcompo\nend main",
                "a second object named Shown: the main page has Shown at line 5, and on this page the scripts reach only "
                "this one by that name",
                18, true},
        Mistake{"ObjectNamedAsOneOfALaterMainPageInAnotherCase", 39,
                "end page\nmain \"Main\"\n  plugcompo SHOWN 10 10 40 20\n    processor SignalScriptSrc\n"
                "  end plugcompo\nend main",
                "a second object named Shown: the main page has SHOWN at line 41, and on this page the scripts reach only "
                "this one by that name",
                13, true},
        // What the script language refuses, as the player's engine refuses it when it adds the
        // handler: a constant takes one literal, an array's bound is an integer constant, no type
        // follows a procedure's header.
        Mistake{"ConstOfAProduct", 31, "      Const K = 2 * 3", "handler Sink_SendInteger: Expected literal constant", 31,
                true},
        Mistake{"ConstOfAConcatenation", 31, "      Const B = A & \"-\"",
                "handler Sink_SendInteger: Expected literal constant", 31, true},
        Mistake{"ConstOfACall", 31, "      Const C = Chr(65)", "handler Sink_SendInteger: Expected literal constant", 31,
                true},
        Mistake{"DimWithAVariableBound", 31, "      Dim a(Val)", "handler Sink_SendInteger: Expected integer constant", 31,
                true},
        Mistake{"FunctionWithAResultType", 3,
                "End Sub\nFunction Total() As Double\n  Total = 1\nEnd Function\nSub TeskDocument_Helpers()\nend handler",
                "handler TeskDocument_OnLoadDocument: Expected end of statement", 4, true},
        Mistake{"DimWithAType", 31, "      Dim x As Integer", "handler Sink_SendInteger: Expected end of statement", 31,
                true},
        Mistake{"ParameterWithAType", 3, "End Sub\nSub S(ByVal x As Long)\nEnd Sub\nSub TeskDocument_Helpers()\nend handler",
                "handler TeskDocument_OnLoadDocument: Expected ')'", 4, true},
        // A block not closed is named where it opens.
        Mistake{"IfWithoutEndIf", 31, "      If Val > 1 Then\n        MsgBox Val",
                "handler Sink_SendInteger: Expected 'End If': the If on this line is not closed before the end of its Sub",
                31, true},
        // Words after a statement are named: '#' starts a comment only at the start of a line.
        Mistake{"EndHandlerWithACommentAfterIt", 32, "    end handler # done",
                "\"end handler # done\" does not end handler Sink_SendInteger: the words \"# done\" after end handler are "
                "no comment: # starts a comment only at the start of a line",
                32, true},
        Mistake{"ProcessorWithACommentAfterIt", 21, "    processor TextDisplay # the clock",
                "expected: processor TYPE; the words \"# the clock\" after it are no comment: # starts a comment only at the "
                "start of a line",
                21, true},
        Mistake{"EndPageWithAWordAfterIt", 39, "end page One",
                "expected: end page; the words \"One\" after it are more than it takes", 39, true},
        Mistake{"ConnectionToAnObjectInAnotherCase", 11, "    connect res -> shown.val",
                "connect: no object shown on this page; did you mean Shown?", 11, true},
        // What the form of a handler explains: an End Sub of its own closes its Sub, whose end
        // then closes nothing; Option Explicit has no place in a Sub.
        Mistake{"StrayEndSubInAHandler", 31, "      MsgBox Val\n      End Sub",
                "handler Sink_SendInteger: Expected statement: this End Sub closes the handler's own Sub, whose end at "
                "\"end handler\" then has nothing to close: remove it, or, to define procedures after it, open a Sub "
                "before \"end handler\" (Sub Sink_Helpers()), which it closes",
                32, true},
        // The shared procedures' pattern without its last Sub: the line that closed the handler's
        // Sub is named, with the end of the last procedure and the Sub to open.
        Mistake{"SharedProceduresWithoutTheirLastSub", 3,
                "X = 1\nEnd Sub\nFunction F()\n  F = 2\nEnd Function\nend handler",
                "handler TeskDocument_OnLoadDocument: Expected statement: this End Sub closes the handler's own Sub, and "
                "the last procedure after it ends at line 7 (End Function), so \"end handler\" has nothing to close: open "
                "a Sub before \"end handler\" (Sub TeskDocument_Helpers()), which it closes",
                4, true},
        Mistake{"OptionExplicitInAHandler", 31, "      Option Explicit\n      MsgBox Val",
                "handler Sink_SendInteger: Syntax error: a handler is the body of a Sub, which cannot hold Option Explicit "
                "(only the start of a script can)",
                31, true},
        // A data input keeps one supplier: a second connection into it (a copy-paste slip) is
        // named with the first, whichever object it comes from.
        Mistake{"SecondConnectionIntoADataInput", 39,
                "  plugcompo Other 150 10 40 20\n    processor IntegerConstant\n    data str=4\n    connect val -> Sum.b\n"
                "  end plugcompo\nend page",
                "connect: Sum.b is fed already by the connection at line 37 from Step.val: a data input keeps one "
                "supplier, so one of the two would never hold; connect Other.val to the input meant (another "
                "object's?), or feed Sum.b from one output",
                42, true},
        // The copy-paste slip of a memory game: a card's caption holder connected to the card before.
        Mistake{"SecondHolderIntoACaption", 39,
                "  plugcompo C1 150 10 60 30\n    processor Button\n  end plugcompo\n"
                "  plugcompo C2 150 50 60 30\n    processor Button\n  end plugcompo\n"
                "  plugcompo H1 220 10 40 20\n    processor TextHolder\n    connect val -> C1.caption\n  end plugcompo\n"
                "  plugcompo H2 220 50 40 20\n    processor TextHolder\n    connect val -> C1.caption\n  end plugcompo\n"
                "end page",
                "connect: C1.caption is fed already by the connection at line 47 from H1.val: a data input keeps one "
                "supplier, so one of the two would never hold; connect H2.val to the input meant (another object's?), "
                "or feed C1.caption from one output",
                51, true},
        // A handler's parameter named as an object the body calls hides it: every run fails.
        Mistake{"ParameterHidingAnObjectTheBodyUses", 30, "    handler SendInteger(Source)\n      Source.InjectInteger 1",
                "handler Sink_SendInteger: its parameter Source hides the object Source (line 24), which line 31 uses: "
                "within the handler Source is the value SendInteger gives, and the call fails at every run with "
                "\"Object required\"; name the parameter otherwise (handler SendInteger(Val))",
                30, true},
        Mistake{"ParameterHidingATextSourceOfAnotherObject", 39,
                "  plugcompo Entry 150 10 40 20\n    processor TextScriptSrc\n    connect val -> Words.val\n  end plugcompo\n"
                "  plugcompo Words 150 40 40 20\n    processor TextScriptSink\n  end plugcompo\n"
                "  plugcompo Reading 150 70 40 20\n    processor RealScriptSink\n    handler SendReal(Entry)\n"
                "      Entry.InjectText \"read \" & Entry\n    end handler\n  end plugcompo\nend page",
                "handler Reading_SendReal: its parameter Entry hides the object Entry (line 39), which line 49 uses: "
                "within the handler Entry is the value SendReal gives, and the call fails at every run with \"Object "
                "required\"; name the parameter otherwise (handler SendReal(Val))",
                48, true},
        // Project data that is no value of its kind, which the engine would read as 0.
        Mistake{"SliderValueThatIsNoNumber", 39,
                "  plugcompo Knob 150 10 100 20\n    processor HSlider\n    data value=warm\n  end plugcompo\nend page",
                "project data value=warm: invalid real \"warm\" (value is a real number from 0 to 1)", 41, true},
        Mistake{"ToggleStateWrittenAsAWord", 39,
                "  plugcompo Switch 150 10 60 20\n    processor Toggle\n    data pushed=true\n  end plugcompo\nend page",
                "project data pushed=true: pushed is a flag, written 1 (set) or 0 (not set); the engine would read "
                "\"true\" as 0",
                41, true},
        // An input of a token type no value of a source gives.
        Mistake{"ValueOnARangeInput", 39,
                "  plugcompo Knob 150 10 100 20\n    processor HSlider\n    input range text \"0,1\"\n  end plugcompo\nend page",
                "Knob.range takes RangeToken, which no value of a source gives (integer, boolean, real, text, sequence "
                "or signal)",
                41, true},
        // A character that only looks like a blank separates no words: it is named.
        Mistake{"NoBreakSpaceBetweenWords", 21, "    processor\u00a0TextDisplay",
                "the line holds a no-break space (U+00A0) outside double quotes, which separates no words: write a blank "
                "(a space or a tab) there, or put a word that holds it in double quotes",
                21, true},
        Mistake{"NarrowNoBreakSpaceAfterAName", 13, "  plugcompo Shown\u202f10 50 60 30",
                "the line holds a narrow no-break space (U+202F) outside double quotes", 13},
        Mistake{"EndHandlerWithANoBreakSpace", 32, "    end\u00a0handler",
                "\"end\u00a0handler\" does not end handler Sink_SendInteger: the line holds a no-break space (U+00A0)", 32}),
    [](const ::testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

// The engine's message reaches the author with the line of the fault inside the handler.
TEST(TeskpackChecks, ACompileErrorNamesTheSourceLineAndTheEnginesMessage)
{
    Packed packed = pack(sourceWith(31, "      MsgBox Val\n      x = (1 +\n      MsgBox Val"));
    EXPECT_EQ(packed.run.status, 2);
    EXPECT_EQ(packed.run.errors, packed.source + ":32: handler Sink_SendInteger: Expected expression\n");
}

// Every mistake is named, in line order, and none twice.
TEST(TeskpackChecks, EveryMistakeOfASourceIsNamed)
{
    std::vector<std::string> lines = kBase;
    lines[9 - 1] = "    processor IntAdder";
    lines[18 - 1] = "    input b text \"x\"";
    lines[5 - 1] = "  handler OnLoadDocument()";
    std::string source;
    for (const std::string& line : lines)
        source += line + "\n";
    Packed packed = pack(source);
    EXPECT_EQ(packed.run.status, 2);
    std::vector<std::string> named;
    for (const std::string& message : linesOf(packed.run.errors))
        named.push_back(message.substr(packed.source.size() + 1, message.find(':', packed.source.size() + 1) - packed.source.size() - 1));
    // The connections and inputs of the unknown type are not checked.
    EXPECT_EQ(named, (std::vector<std::string>{"5", "9", "18"})) << packed.run.errors;
}

// A mistake that stops the reading (a connection to no object, found when the page ends) is
// reported with those found before it.
TEST(TeskpackChecks, AMistakeThatStopsTheReadingComesWithTheOnesBeforeIt)
{
    std::vector<std::string> lines = kBase;
    lines[5 - 1] = "  handler OnLoadDocument()";
    lines[26 - 1] = "    connect val -> Nobody.val";
    std::string source;
    for (const std::string& line : lines)
        source += line + "\n";
    Packed packed = pack(source);
    EXPECT_EQ(packed.run.status, 2);
    EXPECT_FALSE(packed.documentWritten);
    const std::vector<std::string> messages = linesOf(packed.run.errors);
    ASSERT_EQ(messages.size(), 2u) << packed.run.errors;
    EXPECT_EQ(messages[0].rfind(packed.source + ":5: handler TeskPage_OnLoadDocument", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1], packed.source + ":26: connect: no object Nobody on this page");
}

// Every word of the script language is refused as an object name, in any case.
TEST(TeskpackChecks, WordsOfTheScriptLanguageAreNoObjectNames)
{
    for (const char* word : {"Rem", "If", "End", "Sub", "Me", "Nothing", "True", "Next", "Dim", "Call", "Empty", "rem",
                             "ME", "ReDim", "Preserve", "Xor", "ElseIf", "Wend"}) {
        SCOPED_TRACE(word);
        Packed packed = pack(sourceWith(39, std::string("  plugcompo ") + word
                                                + " 150 10 40 20\n    processor TextDisplay\n  end plugcompo\nend page"));
        EXPECT_EQ(packed.run.status, 2);
        EXPECT_FALSE(packed.documentWritten);
        EXPECT_EQ(packed.run.errors, packed.source + ":39: object name \"" + word
                                         + "\" is not a script identifier: the script language reserves the word " + word + "\n");
    }
    // Names that only begin with one, and the words the language knows only in one place, are names.
    for (const char* name : {"Remark", "Ifs", "Stop", "Property", "Nothing2"}) {
        SCOPED_TRACE(name);
        Packed packed = pack(sourceWith(39, std::string("  plugcompo ") + name
                                                + " 150 10 40 20\n    processor TextDisplay\n  end plugcompo\nend page"));
        EXPECT_EQ(packed.run.status, 0);
        EXPECT_EQ(packed.run.errors, "");
    }
}

// A script finds a name among its own procedures and globals, the language's functions,
// statements and constants, and the script items before the page's objects: an object of such a
// name is reached by no script, and is named at its line with what the scripts reach instead.
TEST(TeskpackChecks, ObjectsNamedAsWhatTheScriptsFindFirstAreNamed)
{
    struct Row {
        const char* name;
        const char* reached;
    };
    const Row rows[] = {
        {"Len", "the script language's function Len"},
        {"Left", "the script language's function Left"},
        {"MsgBox", "the script language's function MsgBox"},
        {"Date", "the script language's function Date"},
        {"Timer", "the script language's function Timer"},
        {"Randomize", "the script language's function Randomize"},
        {"vbCrLf", "the script language's constant vbCrLf"},
        {"vbred", "the script language's constant vbred"},
        {"Err", "the script language's Err object"},
        {"TeskDocument", "the script item TeskDocument"},
        {"TeskPage", "the script item TeskPage"},
        {"teskmain", "the script item TeskMain"},
        {"Counter", "the global variable Counter of the handler at line 2"},
        {"LIMIT", "the constant Limit of the handler at line 2"},
        {"Helper", "the procedure Helper of the handler at line 2"},
        {"Sink_SendInteger", "the procedure Sink_SendInteger of the handler at line 36"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> lines = kBase;
        // The document's handler declares a variable, a constant and a procedure beside its Sub.
        lines[3 - 1] = "End Sub\nDim Counter\nConst Limit = 3\nSub Helper()\nEnd Sub\nSub TeskDocument_Helpers()\nend handler";
        lines[39 - 1] = std::string("  plugcompo ") + row.name + " 150 10 40 20\n    processor TextDisplay\n  end plugcompo\nend page";
        std::string source;
        for (const std::string& line : lines)
            source += line + "\n";
        Packed packed = pack(source);
        EXPECT_EQ(packed.run.status, 2);
        EXPECT_FALSE(packed.documentWritten);
        EXPECT_EQ(packed.run.errors, packed.source + ":45: object name " + row.name + ": by it the scripts reach "
                                         + row.reached + ", never this object\n");
    }
    // Names by which the scripts find the objects: the context item's, one that only begins as a
    // function's, one a handler takes as a parameter (its own, within it).
    for (const char* name : {"TeskForm", "Lens", "Val"}) {
        SCOPED_TRACE(name);
        Packed packed = pack(sourceWith(39, std::string("  plugcompo ") + name
                                                + " 150 10 40 20\n    processor TextDisplay\n  end plugcompo\nend page"));
        EXPECT_EQ(packed.run.status, 0);
        EXPECT_EQ(packed.run.errors, "");
    }
}

struct Fine {
    const char* name;
    int line;
    const char* text;
};

class TeskpackNoMistake : public ::testing::TestWithParam<Fine> {};

TEST_P(TeskpackNoMistake, PacksInSilence)
{
    Packed packed = pack(sourceWith(GetParam().line, GetParam().text));
    EXPECT_EQ(packed.run.status, 0);
    EXPECT_EQ(packed.run.errors, "");
    EXPECT_TRUE(packed.documentWritten);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TeskpackNoMistake,
    ::testing::Values(
        // The control calls its Subs by name, whatever the case.
        Fine{"SinkHandlerInAnotherCase", 30, "    handler sendInteger(Val)"},
        // A control given by its class id is not looked into.
        Fine{"ControlByClassId", 39, "  object \"{6d2e8b40-91c3-4a57-b01e-7a335ce8029f}\" Logo 150 10 20 20\n"
                                     "    handler Anything()\n    end handler\n  end object\nend page"},
        Fine{"RealWrittenWithADExponent", 18, "    input b real 2.5d1"},
        // The text that rounds to the largest float is that float.
        Fine{"RealAtTheLargestFloat", 18, "    input b real 3.4028235e38"},
        Fine{"NegativeRealAtTheLargestFloat", 18, "    input b real -3.4028235e38"},
        // A handler's parameters may have any names.
        Fine{"HandlerParametersOfOtherNames", 30, "    handler SendInteger(ByVal Count)"},
        // A comment never runs: what it holds is not lost.
        Fine{"CommentAfterCodeHoldingACharacterOutsideWindows1252", 31, "      MsgBox Val ' ω"},
        Fine{"CommentLineHoldingACharacterOutsideWindows1252", 31, "      ' Ω\n      MsgBox Val"},
        Fine{"RemHoldingACharacterOutsideWindows1252", 31, "      MsgBox Val : Rem ω\n      rem Ω"},
        Fine{"CommentAfterAStringHoldingAQuote", 31, "      MsgBox \"it's \" & Val ' ω"},
        // GotoPage finds a page by its exact name: two names that differ in case are two pages.
        Fine{"PageNamesDifferingOnlyInCase", 39, "end page\npage \"one\"\nend page"},
        // The smallest float is a float.
        Fine{"RealAtTheSmallestFloat", 18, "    input b real 1.4e-45"},
        Fine{"RealZeroWithAnExponent", 18, "    input b real -0e-50"},
        Fine{"IntegerConstantAtTheSmallestInteger", 36, "    data str=-2147483648"},
        // A number constant's blanks are skipped by its conversion: the number is what it gives.
        Fine{"IntegerConstantWithBlanksAroundItsNumber", 36, "    data \"str=  -7 \""},
        // A constant takes one literal each, several in one statement.
        Fine{"ConstantsOfLiterals", 31,
             "      Const a = 1, b = \"x\", c = -2.5, d = #1/2/2000#, e = &HFF, f = True, g = Null, h = Empty, i = Nothing\n"
             "      Dim list(3), grid(2, 4)\n      MsgBox Val"},
        // Inside double quotes a no-break space is a character of the word.
        Fine{"NoBreakSpaceInsideQuotes", 22, "    input val text \"x\u00a0y\""},
        Fine{"ProcedureWithItsEndOnItsHeadersLine", 3, "End Sub\nSub Nothing1() End Sub\nSub TeskDocument_Helpers()\nend handler"},
        // A statement may follow a procedure's header on its line, also in a block.
        Fine{"OneLineProcedures", 3,
             "End Sub\nSub Helper() MsgBox 1 End Sub\nFunction Seven() Seven = 7 End Function\nSub Later() x = 1\nEnd Sub\n"
             "If False Then\n  Sub testsub_one_line() x = true End Sub\n"
             "  Function testfunc_one_line() testfunc_one_line = true End Function\nEnd If\n"
             "Sub TeskDocument_Helpers()\nend handler"},
        // Timers at periods they keep.
        Fine{"TimerAtFiveMilliseconds", 39,
             "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 0.005\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page"},
        Fine{"TimerAtItsShortestPeriod", 39,
             "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 0.001\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page"},
        Fine{"TimerAtItsLongestPeriod", 39,
             "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period integer 1000\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page"},
        // A timer a script names may be started by it; a sink a script names may be fed by it.
        Fine{"TimerAndSinkThatAScriptNames", 6,
             "    MsgBox \"in\"\n    Ticker.InjectSignal\n    Told.InjectText \"x\"\n  end handler\n"
             "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n  end plugcompo\n"
             "  plugcompo Told 150 40 40 20\n    processor TextScriptSink\n  end plugcompo\n"
             "  handler OnExitingPage()\n    MsgBox \"out\""},
        // An event input takes any number of suppliers.
        Fine{"TwoConnectionsIntoAnEventInput", 39,
             "  plugcompo Other 150 10 40 20\n    processor IntegerScriptSrc\n    connect val -> Sink.val\n  end plugcompo\n"
             "end page"},
        // A parameter named as an object, used as the value it is, hides nothing the body uses.
        Fine{"ParameterNamedAsAnObjectUsedAsAValue", 30, "    handler SendInteger(Source)\n      MsgBox Source"},
        // The procedures a body defines after its Sub's end reach the object by its name.
        Fine{"ParameterNamedAsAnObjectThatAProcedureAfterTheHandlerUses", 30,
             "    handler SendInteger(Source)\n      Tell Source\n    End Sub\n    Sub Tell(n)\n"
             "      Source.InjectInteger n\n    End Sub\n    Sub Sink_Helpers()"},
        // Project data within the ranges its processor keeps.
        Fine{"SliderValuesAtItsEnds", 39,
             "  plugcompo Knob 150 10 100 20\n    processor HSlider\n    data value=1\n  end plugcompo\n"
             "  plugcompo Low 150 40 100 20\n    processor VSlider\n    data value=0\n  end plugcompo\n"
             "  plugcompo Switch 150 70 60 20\n    processor Toggle\n    data pushed=1\n  end plugcompo\nend page"},
        Fine{"ClockAtItsLongestPeriod", 39,
             "  plugcompo Clock 150 10 40 20\n    processor ClockGen\n    input period real 2\n  end plugcompo\nend page"},
        // A control of a class this build serves.
        Fine{"ControlByProgId", 39, "  object PLAYER.PlayerCtrl.1 Inner 150 10 200 100\n  end object\nend page"}),
    [](const ::testing::TestParamInfo<Fine>& info) { return std::string(info.param.name); });

// The player reads the document's names and texts in Windows-1252: a name or text that loses a
// character is named at its line, and the document is made. A handler's text that equals such a
// name is kept as written, which still matches it (ChrW would not).
struct Warned {
    const char* name;
    int line;
    const char* text;
    const char* warnings; // standard error, {f} standing for the source
};

class TeskpackWarning : public ::testing::TestWithParam<Warned> {};

TEST_P(TeskpackWarning, PacksNamingTheLine)
{
    const Warned& warned = GetParam();
    Packed packed = pack(sourceWith(warned.line, warned.text));
    EXPECT_EQ(packed.run.status, 0);
    EXPECT_TRUE(packed.documentWritten);
    std::string expected = warned.warnings;
    for (size_t at; (at = expected.find("{f}")) != std::string::npos;)
        expected.replace(at, 3, packed.source);
    EXPECT_EQ(packed.run.errors, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TeskpackWarning,
    ::testing::Values(
        Warned{"PageName", 4, "page \"Grüße ω\" start",
               "{f}:4: warning: a character outside Windows-1252 became '?' in the page name (the player reads \"Grüße ?\")\n"},
        // The link sends an input value only to an input no connection feeds.
        Warned{"InputValueOfAConnectedInput", 10, "    input a integer 2\n    input b integer 5",
               "{f}:11: warning: Sum.b is also fed by the connection at line 38 from Step.val: what Step.val sends wins, "
               "and this value is never sent, as the link sends input values only to inputs no connection feeds (until "
               "Step.val sends a value, Sum.b has its processor's own starting value)\n"},
        Warned{"TimerPeriodOfAConnectedInput", 39,
               "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 0.2\n  end plugcompo\n"
               "  plugcompo Rate 150 50 40 20\n    processor RealHolder\n    connect val -> Ticker.Period\n"
               "  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page",
               "{f}:41: warning: Ticker.Period is also fed by the connection at line 45 from Rate.val: what Rate.val sends "
               "wins, and this value is never sent, as the link sends input values only to inputs no connection feeds "
               "(until Rate.val sends a value, Ticker.Period has its processor's own starting value)\n"},
        // The link sends input values to data inputs only: an event input's value is never sent.
        Warned{"SignalValueOfAnEventInput", 39,
               "  plugcompo Count 150 10 40 20\n    processor IntCounter\n    input inc signal -\n  end plugcompo\nend page",
               "{f}:41: warning: Count.inc is an event input, and this value is never sent: the link sends input values "
               "only to data inputs; an event input takes what a connection or a script sends it\n"},
        Warned{"IntegerValueOfAnEventInput", 29, "    processor IntegerScriptSink\n    input val integer 5",
               "{f}:30: warning: Sink.val is an event input, and this value is never sent: the link sends input values "
               "only to data inputs; an event input takes what a connection or a script sends it\n"},
        // A timer started with a period outside the ones it keeps never ticks.
        Warned{"TimerAtPeriod0", 39,
               "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 0\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page",
               "{f}:41: warning: Ticker.Period 0 is shorter than the shortest period the timer keeps, 0.001 (1 ms): started "
               "with it, Ticker never ticks (it counts a period in whole milliseconds, truncated: 0 is 0 ms)\n"},
        Warned{"TimerAtANegativePeriod", 39,
               "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period integer -1\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page",
               "{f}:41: warning: Ticker.Period -1 is shorter than the shortest period the timer keeps, 0.001 (1 ms): started "
               "with it, Ticker never ticks\n"},
        Warned{"TimerUnderAMillisecond", 39,
               "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 0.0001\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page",
               "{f}:41: warning: Ticker.Period 0.0001 is shorter than the shortest period the timer keeps, 0.001 (1 ms): "
               "started with it, Ticker never ticks (it counts a period in whole milliseconds, truncated: 0.0001 is 0 ms)\n"},
        Warned{"TimerAtANanosecond", 39,
               "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 1e-9\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page",
               "{f}:41: warning: Ticker.Period 1e-9 is shorter than the shortest period the timer keeps, 0.001 (1 ms): "
               "started with it, Ticker never ticks (it counts a period in whole milliseconds, truncated: 1e-9 is 0 ms)\n"},
        Warned{"TimerBeyondItsLongestPeriod", 39,
               "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 2000\n  end plugcompo\n  plugcompo Go 150 90 40 20\n    processor Starter\n    connect init -> Ticker.Start\n  end plugcompo\nend page",
               "{f}:41: warning: Ticker.Period 2000 is longer than the longest period the timer keeps, 1000 (1000000 ms): "
               "started with it, Ticker never ticks\n"},
        // A constant takes no ChrW: a variable does.
        Warned{"ConstantHoldingACharacterOutsideWindows1252", 31, "      Const GREEK = \"Ωmega\"\n      MsgBox Val",
               "{f}:31: warning: a character outside Windows-1252 becomes '?' when Sink_SendInteger runs: a constant "
               "takes no ChrW, so make it a variable set at script level, and there write Ω as ChrW(937)\n"},
        // The player lists these events but never fires them: their handlers never run.
        Warned{"HandlerForOnBeginPaint", 7, "  end handler\n  handler OnBeginPaint()\n    MsgBox \"paint\"\n  end handler",
               "{f}:8: warning: handler TeskPage_OnBeginPaint: the player never fires OnBeginPaint, so this handler "
               "never runs\n"},
        Warned{"HandlerForOnCloseDocument", 3, "end handler\nhandler OnCloseDocument()\n  MsgBox \"closed\"\nend handler",
               "{f}:4: warning: handler TeskDocument_OnCloseDocument: the player never fires OnCloseDocument, so this "
               "handler never runs\n"},
        Warned{"DocumentName", 1, "document \"Ωmega\"",
               "{f}:1: warning: a character outside Windows-1252 became '?' in the document name (the player reads "
               "\"?mega\")\n"},
        Warned{"ClassString", 39,
               "  object \"Prog.Ωmega\" Logo 150 10 20 20\n  end object\nend page",
               "{f}:39: warning: no control of the class Prog.Ωmega is served by this build (it serves "
               "VNCORE.PlugCompoCtrl.1 {5B1E7A40-2C6D-4F1A-9E31-7A40C2186B01}, PLAYER.PlayerCtrl.1 "
               "{6D2E8B40-91C3-4A57-B01E-7A335CE8029F}): where no server of that class is registered, the player "
               "leaves Logo out and says \"missing controls\"; check the class string (a ProgID, or a class id in braces)\n"
               "{f}:39: warning: a character outside Windows-1252 became '?' in the class string (the player reads "
               "\"Prog.?mega\")\n"},
        Warned{"HandlerTextEqualToThatPageName", 4, "page \"Grüße ω\" start\n  handler OnExitingPage()\n"
                                                   "    TeskDocument.GotoPage \"Grüße ω\"\n  end handler",
               "{f}:4: warning: a character outside Windows-1252 became '?' in the page name (the player reads \"Grüße ?\")\n"
               "{f}:6: warning: a character outside Windows-1252 becomes '?' when TeskPage_OnExitingPage runs: \"Grüße ω\" "
               "still matches the page name at line 4, which loses it too (keep it as it is written)\n"},
        Warned{"HandlerTextEqualToThatPageNameAndAnother", 4,
               "page \"Grüße ω\" start\n  handler OnExitingPage()\n    If TeskDocument.Name <> \"Ω\" Then "
               "TeskDocument.GotoPage \"Grüße ω\"\n  end handler",
               "{f}:4: warning: a character outside Windows-1252 became '?' in the page name (the player reads \"Grüße ?\")\n"
               "{f}:6: warning: a character outside Windows-1252 becomes '?' when TeskPage_OnExitingPage runs: \"Grüße ω\" "
               "still matches the page name at line 4, which loses it too (keep it as it is written); write Ω as "
               "ChrW(937)\n"},
        // Project data beyond the range its processor keeps: the processor takes the bound.
        Warned{"SliderValueBeyondItsRange", 39,
               "  plugcompo Knob 150 10 100 20\n    processor HSlider\n    data value=1.5\n  end plugcompo\nend page",
               "{f}:41: warning: Knob (HSlider): value 1.5 is beyond 0 to 1, which the processor keeps: it takes 1\n"},
        Warned{"SliderValueBelowItsRange", 39,
               "  plugcompo Knob 150 10 100 20\n    processor VSlider\n    data value=-2\n  end plugcompo\nend page",
               "{f}:41: warning: Knob (VSlider): value -2 is beyond 0 to 1, which the processor keeps: it takes 0\n"},
        // The value is named as it is written.
        Warned{"SliderValueBeyondItsRangeWithAnExponent", 39,
               "  plugcompo Knob 150 10 100 20\n    processor HSlider\n    data value=1e10\n  end plugcompo\nend page",
               "{f}:41: warning: Knob (HSlider): value 1e10 is beyond 0 to 1, which the processor keeps: it takes 1\n"},
        // A clock generator clamps its period, as a timer refuses one it cannot keep.
        Warned{"ClockBeyondItsLongestPeriod", 39,
               "  plugcompo Clock 150 10 40 20\n    processor ClockGen\n    input period real 5\n  end plugcompo\nend page",
               "{f}:41: warning: Clock.period 5 is longer than the longest period the clock generator keeps, 2 s: Clock "
               "ticks every 2 s (it takes periods from 0.01 to 2 s)\n"},
        Warned{"ClockUnderItsShortestPeriod", 39,
               "  plugcompo Clock 150 10 40 20\n    processor ClockGen\n    input period real 0.001\n  end plugcompo\nend page",
               "{f}:41: warning: Clock.period 0.001 is shorter than the shortest period the clock generator keeps, 0.01 "
               "s: Clock ticks every 0.01 s (it takes periods from 0.01 to 2 s)\n"},
        // Wiring that never works.
        Warned{"TimerNothingStarts", 39,
               "  plugcompo Ticker 150 10 40 20\n    processor SimpleTimer\n    input Period real 0.5\n  end plugcompo\nend page",
               "{f}:39: warning: Ticker (SimpleTimer) never ticks: nothing starts it (no connection into Ticker.Start, and "
               "no script names Ticker); connect a signal to Ticker.Start, such as a Starter's init to start it with the "
               "page\n"},
        Warned{"SinkNothingFeeds", 39,
               "  plugcompo Result 150 10 40 20\n    processor TextScriptSink\n    handler SendText(Val)\n"
               "      MsgBox Val\n    end handler\n  end plugcompo\nend page",
               "{f}:39: warning: Result (TextScriptSink) never fires SendText: nothing feeds it (no connection into "
               "Result.val, and no script names Result); connect the output whose values its handler should take to "
               "Result.val\n"},
        Warned{"SourceThatFeedsNothing", 39,
               "  plugcompo Entry 150 10 40 20\n    processor RealScriptSrc\n  end plugcompo\nend page",
               "{f}:39: warning: Entry (RealScriptSrc) feeds nothing: what a script sends it (Entry.InjectReal) goes "
               "nowhere; connect Entry.val to the input it should reach\n"},
        // A class id no server of this build serves.
        Warned{"ControlOfAnUnknownClass", 39, "  object Foo.Bar Thing 10 300 50 20\n  end object\nend page",
               "{f}:39: warning: no control of the class Foo.Bar is served by this build (it serves "
               "VNCORE.PlugCompoCtrl.1 {5B1E7A40-2C6D-4F1A-9E31-7A40C2186B01}, PLAYER.PlayerCtrl.1 "
               "{6D2E8B40-91C3-4A57-B01E-7A335CE8029F}): where no server of that class is registered, the player "
               "leaves Thing out and says \"missing controls\"; check the class string (a ProgID, or a class id in braces)\n"}),
    [](const ::testing::TestParamInfo<Warned>& info) { return std::string(info.param.name); });

// A source whose lines end with CR alone (as some editors write) is the same source.
TEST(TeskpackChecks, LinesEndingWithCarriageReturnsPackAsTheSource)
{
    std::string text = sourceWith(0, "");
    Packed plain = pack(text);
    std::replace(text.begin(), text.end(), '\n', '\r');
    Packed ended = pack(text);
    ASSERT_EQ(ended.run.status, 0) << ended.run.errors;
    EXPECT_EQ(ended.run.errors, "");
    EXPECT_FALSE(plain.document.empty());
    EXPECT_TRUE(ended.document == plain.document) << "the line ends changed the document";
}

// An integer written for a real input is stored as that real, as the input's token type wants.
TEST(TeskpackChecks, AnIntegerForARealInputIsStoredAsAReal)
{
    Packed packed = pack(sourceWith(18, "    input b integer 7"));
    ASSERT_EQ(packed.run.status, 0) << packed.run.errors;
    EXPECT_NE(packed.document.find("RealVarTk#1\r\n{\r\n  val<7>"), std::string::npos);
    EXPECT_EQ(packed.document.find("IntVarTk#1\r\n{\r\n  val<7>"), std::string::npos);
}

// A constant's value given by `data` is the project data of its stored record; a text keeps its
// blanks, leading, inner and trailing.
TEST(TeskpackChecks, DataGivesAConstantItsValue)
{
    Packed packed = pack(sourceWith(36, "    data str=-12"));
    ASSERT_EQ(packed.run.status, 0) << packed.run.errors;
    EXPECT_NE(packed.document.find("TextElt#1\r\n{\r\n  str<-12>\r\n}"), std::string::npos);
    EXPECT_NE(packed.document.find("  typeName<IntegerConstant>\r\n  projData(TextElt#1)\r\n"), std::string::npos);
    Packed text = pack(sourceWith(39, "  plugcompo Words 150 10 40 20\n    processor TextConstant\n"
                                      "    data \"str=  two  words \"\n  end plugcompo\nend page"));
    ASSERT_EQ(text.run.status, 0) << text.run.errors;
    EXPECT_EQ(text.run.errors, "");
    EXPECT_NE(text.document.find("{\r\n  str<  two  words >\r\n}"), std::string::npos);
}

// A sequence value is the input's default token, written as the engine writes such a token.
TEST(TeskpackChecks, ASequenceValueIsStoredAsItsToken)
{
    Packed packed = pack(sourceWith(39, "  plugcompo List 150 50 60 60\n    processor TextSeqDisplay\n"
                                        "    input val sequence \"[a | b c]\"\n  end plugcompo\nend page"));
    ASSERT_EQ(packed.run.status, 0) << packed.run.errors;
    EXPECT_NE(packed.document.find("NullTextSeqTk#1\r\n{\r\n  tSeq(TextSequence#1)\r\n}"), std::string::npos);
    EXPECT_NE(packed.document.find("  name<val>\r\n  val(NullTextSeqTk#1)\r\n"), std::string::npos);
}

// A byte-order mark, which some editors write at a source's start, is no part of the source.
TEST(TeskpackChecks, AByteOrderMarkPacksAsTheSourceWithoutIt)
{
    Packed plain = pack(sourceWith(0, ""));
    Packed marked = pack("\xEF\xBB\xBF" + sourceWith(0, ""));
    ASSERT_EQ(marked.run.status, 0) << marked.run.errors;
    EXPECT_EQ(marked.run.errors, "");
    EXPECT_FALSE(plain.document.empty());
    EXPECT_TRUE(marked.document == plain.document) << "the mark changed the document";
}

// A source with no document statement (an empty one, comments only, pages only) is most likely
// not the file meant: a mistake, at its first line.
TEST(TeskpackChecks, ASourceWithoutADocumentStatementIsAMistake)
{
    for (const char* text : {"", "\n\n", "# a comment\n  # another\n", "\xEF\xBB\xBF",
                             "page \"One\" start\nend page\n"}) {
        SCOPED_TRACE(text);
        Packed packed = pack(text);
        EXPECT_EQ(packed.run.status, 2);
        EXPECT_FALSE(packed.documentWritten);
        EXPECT_EQ(packed.run.errors,
                  packed.source + ":1: no document statement (a source names its document: document \"NAME\")\n");
    }
}

// The player runs handlers in Windows-1252: a character outside it is named, with the way to
// keep it, and the document is made.
TEST(TeskpackChecks, AHandlersCharacterOutsideWindows1252IsNamedWithTheWayToKeepIt)
{
    Packed packed = pack(sourceWith(31, "      MsgBox \"Ωmega\" & Val\n      MsgBox \"café\"\n      MsgBox \"✓ Ω ✓ ≠\""));
    EXPECT_EQ(packed.run.status, 0);
    EXPECT_TRUE(packed.documentWritten);
    EXPECT_EQ(packed.run.errors,
              packed.source + ":31: warning: a character outside Windows-1252 becomes '?' when Sink_SendInteger runs: "
                              "write Ω as ChrW(937)\n"
                  + packed.source + ":33: warning: a character outside Windows-1252 becomes '?' when Sink_SendInteger runs: "
                                    "write ✓ as ChrW(10003), Ω as ChrW(937) and ≠ as ChrW(8800)\n");
}

#if defined(VN_KESTRUN)

// Played: a constant given by `data` picks element 2 of a sequence given by `input`, and the
// element comes back to the script once the page is linked.
TEST(TeskpackChecks, AConstantAndASequenceOfTheSourceReachThePlayedNetwork)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun packed = bench.pack("given", "document \"Given\"\n"
                                         "page \"One\" start\n"
                                         "  plugcompo Index 10 10 40 20\n"
                                         "    processor IntegerConstant\n"
                                         "    data str=2\n"
                                         "    connect val -> Pick.i\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Pick 10 40 40 20\n"
                                         "    processor TextSeqAt\n"
                                         "    input seq sequence \"[a | b c | d]\"\n"
                                         "    connect res -> Maker.val\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Go 10 70 40 20\n"
                                         "    processor Starter\n"
                                         "    connect init -> Maker.send\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Maker 10 100 40 20\n"
                                         "    processor TextEvMaker\n"
                                         "    connect ev -> Shown.val\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Shown 10 130 40 20\n"
                                         "    processor TextScriptSink\n"
                                         "    handler SendText(Val)\n"
                                         "      MsgBox \"element \" & Val\n"
                                         "    end handler\n"
                                         "  end plugcompo\n"
                                         "end page\n");
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_EQ(packed.errors, "");
    ToolRun played = bench.play("given");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.errors, "[message box] VBScript | element b c\n");
}

// Played: a text constant's blanks reach the script as they were given, through the packed
// document.
TEST(TeskpackChecks, AConstantsBlanksReachThePlayedNetwork)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun packed = bench.pack("blanks", "document \"Blanks\"\n"
                                          "page \"One\" start\n"
                                          "  plugcompo Words 10 10 40 20\n"
                                          "    processor TextConstant\n"
                                          "    data \"str=  two  words \"\n"
                                          "    connect val -> Maker.val\n"
                                          "  end plugcompo\n"
                                          "  plugcompo Go 10 40 40 20\n"
                                          "    processor Starter\n"
                                          "    connect init -> Maker.send\n"
                                          "  end plugcompo\n"
                                          "  plugcompo Maker 10 70 40 20\n"
                                          "    processor TextEvMaker\n"
                                          "    connect ev -> Shown.val\n"
                                          "  end plugcompo\n"
                                          "  plugcompo Shown 10 100 40 20\n"
                                          "    processor TextScriptSink\n"
                                          "    handler SendText(Val)\n"
                                          "      MsgBox \"[\" & Val & \"] \" & Len(Val)\n"
                                          "    end handler\n"
                                          "  end plugcompo\n"
                                          "end page\n");
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_EQ(packed.errors, "");
    ToolRun played = bench.play("blanks");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.errors, "[message box] VBScript | [  two  words ] 13\n");
}

// Two sequence inputs of one processor: each token's blocks are numbered apart in the stored
// record, so the player reads both (a name given twice would drop the second with a log line).
TEST(TeskpackChecks, TwoSequenceInputsOfOneProcessorReachThePlayedNetwork)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun packed = bench.pack("twice", "document \"Twice\"\n"
                                         "page \"One\" start\n"
                                         "  plugcompo Same 10 10 40 20\n"
                                         "    processor TextSeqEq\n"
                                         "    input seq1 sequence \"[a | b]\"\n"
                                         "    input seq2 sequence \"[a | b]\"\n"
                                         "    connect res -> Maker.val\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Go 10 40 40 20\n"
                                         "    processor Starter\n"
                                         "    connect init -> Maker.send\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Maker 10 70 40 20\n"
                                         "    processor BooleanEvMaker\n"
                                         "    connect ev -> Shown.val\n"
                                         "  end plugcompo\n"
                                         "  plugcompo Shown 10 100 40 20\n"
                                         "    processor BooleanScriptSink\n"
                                         "    handler SendBoolean(Val)\n"
                                         "      MsgBox \"same \" & Val\n"
                                         "    end handler\n"
                                         "  end plugcompo\n"
                                         "end page\n");
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_EQ(packed.errors, "");
    ToolRun played = bench.play("twice");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.errors, "[message box] VBScript | same True\n");
}

// The projects new authors build from the READMEs (a temperature log, a memory game, a text
// statistics page, in tests/tools/projects) pack in silence and play without a message.
TEST(TeskpackChecks, TheSampleProjectsPackInSilenceAndPlay)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    for (const char* name : {"temperaturelog", "memorygame", "textstatistics"}) {
        SCOPED_TRACE(name);
        const std::string source =
            vn::test::readFile((fs::path(VN_SOURCE_DIR) / "tests/tools/projects" / (std::string(name) + ".tesk")).string());
        ASSERT_FALSE(source.empty());
        ToolRun packed = bench.pack(name, source);
        ASSERT_EQ(packed.status, 0) << packed.errors;
        EXPECT_EQ(packed.errors, "");
        ToolRun played = bench.play(name);
        EXPECT_EQ(played.status, 0);
        EXPECT_EQ(played.errors, "");
    }
}

// Played: a control of a class no server makes is left out with the one box, and the fatal log
// names it, with its class and page; teskpack warned of it at its line.
TEST(TeskpackChecks, AControlOfAnUnknownClassIsNamedInTheFatalLog)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    ToolRun packed = bench.pack("noclass", "document \"No class\"\n"
                                           "page \"One\" start\n"
                                           "  handler OnEnteringPage()\n"
                                           "    MsgBox \"entered\"\n"
                                           "  end handler\n"
                                           "  object Foo.Bar Thing 10 300 50 20\n"
                                           "  end object\n"
                                           "end page\n");
    ASSERT_EQ(packed.status, 0) << packed.errors;
    EXPECT_NE(packed.errors.find("noclass.tesk:6: warning: no control of the class Foo.Bar is served by this build"),
              std::string::npos)
        << packed.errors;
    ToolRun played = bench.play("noclass");
    EXPECT_EQ(played.status, 0);
    const std::string named = "Error loading the project: the control Thing of the class Foo.Bar (page \"One\") cannot be "
                              "made (no registered server creates it), and is left out";
    EXPECT_EQ(played.errors, "[fatal log] " + named + "\n"
                             "[message box] Tesk Player Error | Error loading the project: missing controls\n"
                             "[message box] VBScript | entered\n");
    EXPECT_EQ(vn::test::readFile(bench.file("fatal.lst")), named + "\r\n");
}

// Played: the first token of a connection goes once every connection of the page is made, so a
// constant's text reaches the sink behind a watcher whichever object the source writes first.
TEST(TeskpackChecks, TheFirstTokensGoOnceThePageIsWiredInAnyOrder)
{
    ProjectBench bench;
    ASSERT_TRUE(bench.isReady());
    const std::string constant = "  plugcompo Text 10 10 40 20\n"
                                 "    processor TextConstant\n"
                                 "    data str=hello\n"
                                 "    connect val -> Watch.val\n"
                                 "  end plugcompo\n";
    const std::string watcher = "  plugcompo Watch 10 40 40 20\n"
                                "    processor TextWatcher\n"
                                "    connect newVal -> Shown.val\n"
                                "  end plugcompo\n";
    const std::string sink = "  plugcompo Shown 10 70 40 20\n"
                             "    processor TextScriptSink\n"
                             "    handler SendText(Val)\n"
                             "      MsgBox \"shown \" & Val\n"
                             "    end handler\n"
                             "  end plugcompo\n";
    const std::string orders[][3] = {{constant, watcher, sink}, {sink, watcher, constant}, {watcher, constant, sink}};
    int count = 0;
    for (const auto& order : orders) {
        const std::string name = "order" + std::to_string(++count);
        SCOPED_TRACE(name);
        ToolRun packed = bench.pack(name, "document \"Order\"\npage \"One\" start\n" + order[0] + order[1] + order[2]
                                              + "end page\n");
        ASSERT_EQ(packed.status, 0) << packed.errors;
        EXPECT_EQ(packed.errors, "");
        ToolRun played = bench.play(name);
        EXPECT_EQ(played.status, 0);
        EXPECT_EQ(played.errors, "[message box] VBScript | shown hello\n");
    }
}

#endif

// The sources of the examples and of the tests' fixtures, relative to the source tree.
std::vector<std::string> fixtureSources()
{
    const fs::path top(VN_SOURCE_DIR);
    std::vector<std::string> sources;
    for (const char* folder : {"examples", "tests"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(top / folder))
            if (entry.is_regular_file() && entry.path().extension() == ".tesk")
                sources.push_back(fs::relative(entry.path(), top).generic_string());
    std::sort(sources.begin(), sources.end());
    return sources;
}

TEST(TeskpackChecks, EveryExampleAndFixturePacksInSilence)
{
    const std::vector<std::string> sources = fixtureSources();
    EXPECT_GE(sources.size(), 3u) << "the three examples at least";
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        Packed packed = pack(vn::test::readFile((fs::path(VN_SOURCE_DIR) / source).string()));
        EXPECT_EQ(packed.run.status, 0);
        EXPECT_EQ(packed.run.errors, "");
    }
}

// The sources that examples/README.md shows (its blocks that begin with a document statement)
// are sources as they stand: copied into a file, each packs in silence.
TEST(TeskpackChecks, TheReadmesSourcesPackInSilence)
{
    const std::string readme = vn::test::readFile((fs::path(VN_SOURCE_DIR) / "examples/README.md").string());
    std::vector<std::string> sources;
    for (size_t open = readme.find("```\n"); open != std::string::npos;) {
        const size_t close = readme.find("\n```", open + 4);
        if (close == std::string::npos)
            break;
        const std::string block = readme.substr(open + 4, close + 1 - (open + 4));
        if (block.rfind("document ", 0) == 0 || block.rfind("# ", 0) == 0)
            sources.push_back(block);
        open = readme.find("```\n", close + 4);
    }
    EXPECT_GE(sources.size(), 2u) << "the README shows whole sources";
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        Packed packed = pack(source);
        EXPECT_EQ(packed.run.status, 0);
        EXPECT_EQ(packed.run.errors, "");
    }
}

TEST(TeskpackUsage, HelpPrintsTheUsageAndWhereTheFormatIsDescribed)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        ToolRun run = runTool(VN_TESKPACK_PATH, option);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.out.rfind("usage: teskpack SOURCE OUTPUT", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("examples/README.md"), std::string::npos);
        EXPECT_NE(run.out.find("FILE:LINE: message"), std::string::npos);
    }
    ToolRun wrong = runTool(VN_TESKPACK_PATH, "");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.out, "");
    EXPECT_EQ(wrong.errors.rfind("usage: teskpack SOURCE OUTPUT", 0), 0u);
    // Names beyond the two are named on one line, and nothing is made.
    const vn::testing::ScratchFolder folder("teskpack-arguments");
    ASSERT_TRUE(writeFile(folder.file("a.tesk"), sourceWith(0, "")));
    ToolRun three = runTool(VN_TESKPACK_PATH, "'" + folder.file("a.tesk") + "' '" + folder.file("b.tsk") + "' c");
    EXPECT_EQ(three.status, 2);
    EXPECT_EQ(three.out, "");
    EXPECT_EQ(three.errors, "teskpack: one argument too many: c (teskpack SOURCE OUTPUT; teskpack --help shows the usage)\n");
    ToolRun four = runTool(VN_TESKPACK_PATH, "a b c d");
    EXPECT_EQ(four.errors, "teskpack: 2 arguments too many: c d (teskpack SOURCE OUTPUT; teskpack --help shows the usage)\n");
    EXPECT_FALSE(fs::exists(folder.file("b.tsk")));
}

// --help anywhere among the options prints the usage; "--" ends the options, so that a name may
// begin with '-'; another option is named.
TEST(TeskpackUsage, HelpAnywhereAmongTheOptionsAndTheirEnd)
{
    const vn::testing::ScratchFolder folder("teskpack-options");
    ASSERT_TRUE(writeFile(folder.file("-a.tesk"), sourceWith(0, "")));
    const std::string source = "'" + folder.file("-a.tesk") + "'";
    for (const std::string& arguments : {"--help " + source, source + " --help", source + " -h x.tsk"}) {
        SCOPED_TRACE(arguments);
        ToolRun run = runTool(VN_TESKPACK_PATH, arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.out.rfind("usage: teskpack SOURCE OUTPUT", 0), 0u) << run.out;
    }
    EXPECT_FALSE(fs::exists("x.tsk"));
    // In the folder, by names that begin with '-'.
    auto inFolder = [&](const std::string& arguments) {
        return runTool("/bin/sh", "-c \"cd '" + folder.path().string() + "' && exec '" VN_TESKPACK_PATH "' " + arguments + "\"");
    };
    ToolRun ended = inFolder("-- -a.tesk -a.tsk");
    EXPECT_EQ(ended.status, 0) << ended.errors;
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.errors, "");
    EXPECT_TRUE(fs::exists(folder.file("-a.tsk")));
    ToolRun unknown = inFolder("-a.tesk -b.tsk");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.errors, "teskpack: unknown option -a.tesk (teskpack --help shows the usage; -- ends the options)\n");
    EXPECT_FALSE(fs::exists(folder.file("-b.tsk")));
}

} // namespace
} // namespace tools_test

#endif
