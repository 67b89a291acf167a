// The RegExp object as a table of cases: each row sets the properties, calls one method through
// the object's members and compares what it answers. Execute answers "value@position[submatch|
// ...]" for each match ("-" for a group that took no part); a failure answers "error N".
#include "platform/script/RegExpObjects.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"

#include <gtest/gtest.h>

namespace plat::script {
namespace {

using namespace std::literals;

enum class Method { Test, Execute, Replace };

struct RegExpCase {
    const char* name;
    std::u16string_view pattern;
    std::string_view flags; // i: IgnoreCase, g: Global, m: Multiline
    Method method;
    std::u16string_view subject;
    std::u16string_view replacement;
    std::string_view expected;
};

Value call(ScriptObject& object, std::u16string_view member, uint16_t flags, std::vector<Value> arguments)
{
    auto id = object.memberId(member);
    if (!id)
        throw ScriptError(ObjectDoesNotSupportMember);
    return object.invoke(*id, flags, arguments);
}

std::string describeMatches(const Value& matches)
{
    ScriptObject& collection = *matches.objectPointer();
    std::string text;
    const std::vector<Value> matchList = *collection.elements();
    for (const Value& match : matchList) {
        ScriptObject& object = *match.objectPointer();
        if (!text.empty())
            text += ' ';
        text += toUtf8(toText(call(object, u"Value", InvokeGet, {}))) + "@"
            + toUtf8(toText(call(object, u"FirstIndex", InvokeGet, {})));
        Value subMatches = call(object, u"SubMatches", InvokeGet, {});
        std::string groups;
        const std::vector<Value> groupList = *subMatches.objectPointer()->elements();
        for (const Value& group : groupList)
            groups += (groups.empty() ? "" : "|") + (group.isEmpty() ? std::string("-") : toUtf8(group.text()));
        int32_t count = toLong(call(*subMatches.objectPointer(), u"Count", InvokeGet, {}));
        if (count > 0)
            text += "[" + groups + "]";
    }
    EXPECT_EQ(toLong(call(collection, u"Count", InvokeGet, {})), int32_t(matchList.size()));
    return text;
}

std::string run(const RegExpCase& row)
{
    RegExpObject regExp { ScriptLimits {} };
    try {
        call(regExp, u"Pattern", InvokePut, { Value::string(row.pattern) });
        call(regExp, u"IgnoreCase", InvokePut, { Value::boolean(row.flags.find('i') != std::string_view::npos) });
        call(regExp, u"Global", InvokePut, { Value::boolean(row.flags.find('g') != std::string_view::npos) });
        call(regExp, u"Multiline", InvokePut, { Value::boolean(row.flags.find('m') != std::string_view::npos) });
        switch (row.method) {
        case Method::Test:
            return toUtf8(toText(call(regExp, u"Test", InvokeMethod, { Value::string(row.subject) })));
        case Method::Execute:
            return describeMatches(call(regExp, u"Execute", InvokeMethod, { Value::string(row.subject) }));
        case Method::Replace:
            return toUtf8(toText(
                call(regExp, u"Replace", InvokeMethod, { Value::string(row.subject), Value::string(row.replacement) })));
        }
    } catch (const ScriptError& error) {
        return "error " + std::to_string(error.number());
    }
    return {};
}

const std::u16string s_runawaySubject = std::u16string(40, u'a') + u"!";

const RegExpCase s_cases[] = {
    // Test and the properties.
    { "DigitsFound", u"\\d+", "", Method::Test, u"abc123", u"", "True" },
    { "DigitsMissing", u"\\d+", "", Method::Test, u"abc", u"", "False" },
    { "EmptyPatternMatchesAnything", u"", "", Method::Test, u"x", u"", "True" },
    { "CaseMattersByDefault", u"abc", "", Method::Test, u"ABC", u"", "False" },
    { "IgnoreCase", u"abc", "i", Method::Test, u"xABCx", u"", "True" },
    { "IgnoreCaseBeyondAscii", u"\u00e9t\u00e9 \u0436", "i", Method::Test, u"\u00c9T\u00c9 \u0416", u"", "True" },
    { "WordClassIsAsciiOnly", u"^\\w+$", "", Method::Test, u"caf\u00e9", u"", "False" },
    { "WordClassIsAsciiOnlyIgnoringCase", u"^\\w+$", "i", Method::Test, u"caf\u00e9", u"", "False" },
    { "NotWordClassIgnoringCase", u"^\\W$", "i", Method::Test, u"\u00e9", u"", "True" },
    { "SpaceClassTabNotNoBreakSpace", u"a\\sb|c\\sd", "g", Method::Execute, u"a\tb c\u00a0d", u"", "a\tb@0" },
    { "DigitClassIgnoringCase", u"[\\d]+", "i", Method::Execute, u"ab12", u"", "12@2" },
    { "WordBoundary", u"\\bcat\\b", "", Method::Execute, u"concat cat.", u"", "cat@7" },
    { "WordBoundaryIgnoringCase", u"\\bCAT\\B", "i", Method::Execute, u"cat cats", u"", "cat@4" },
    { "BackspaceInClass", u"[\\b]", "", Method::Test, u"a\bb", u"", "True" },
    { "DotStopsAtLineFeedOnly", u"a.b", "g", Method::Execute, u"a\nb a\rb", u"", "a\rb@4" },
    // Quantifiers, groups, look-ahead and back references.
    { "LazyQuantifier", u"<.+?>", "", Method::Execute, u"<a><b>", u"", "<a>@0" },
    { "GreedyQuantifier", u"<.+>", "", Method::Execute, u"<a><b>", u"", "<a><b>@0" },
    { "LookAhead", u"\\d+(?=px)", "", Method::Execute, u"10em 20px", u"", "20@5" },
    { "NegativeLookAhead", u"foo(?!bar)", "g", Method::Execute, u"foobar foobaz", u"", "foo@7" },
    { "BackReference", u"(\\w)\\1", "", Method::Execute, u"abccd", u"", "cc@2[c]" },
    { "UnsetGroupBackReferenceMatchesNothing", u"(a)?\\1b", "", Method::Execute, u"xb", u"", "b@1[-]" },
    { "GroupThatTookNoPart", u"(a)|(b)", "", Method::Execute, u"b", u"", "b@0[-|b]" },
    { "NonCapturingGroup", u"(?:ab)+(c)", "", Method::Execute, u"ababc", u"", "ababc@0[c]" },
    { "EscapesOfTheLanguage", u"\\x41\\u0042\\103\\cJ\\v\\0", "", Method::Test, u"ABC\n\v\0"sv, u"", "True" },
    { "OctalPastTheLastGroup", u"(a)\\2", "", Method::Execute, u"a\x02", u"", "a\x02@0[a]" },
    { "EscapedLetterWithoutMeaning", u"\\q\\K\\Q", "", Method::Test, u"qKQ", u"", "True" },
    { "OpenBracketInClass", u"[[:alpha:]]+", "", Method::Execute, u"x:]]", u"", ":]]@1" },
    { "EmptyClassMatchesNothing", u"a[]", "", Method::Test, u"a", u"", "False" },
    { "NegatedEmptyClassMatchesAnyUnit", u"a[^]b", "", Method::Test, u"a\nb", u"", "True" },
    // Execute, Global and Multiline.
    { "FirstMatchOnlyWithoutGlobal", u"\\d", "", Method::Execute, u"a1b22", u"", "1@1" },
    { "EveryMatchWithGlobal", u"\\d", "g", Method::Execute, u"a1b22", u"", "1@1 2@3 2@4" },
    { "EmptyMatchesMoveOn", u"a*", "g", Method::Execute, u"baa", u"", "@0 aa@1 @3" },
    { "NoMatchIsAnEmptyCollection", u"z", "g", Method::Execute, u"abc", u"", "" },
    { "CaretAtTextStartOnly", u"^\\w", "g", Method::Execute, u"ab\ncd", u"", "a@0" },
    { "CaretAtEachLineWithMultiline", u"^\\w", "gm", Method::Execute, u"ab\ncd\ref", u"", "a@0 c@3 e@6" },
    { "DollarAtTextEndOnly", u"b$", "", Method::Test, u"ab\n", u"", "False" },
    { "DollarBeforeLineBreaksWithMultiline", u"\\w$", "gm", Method::Execute, u"ab\r\ncd", u"", "b@1 d@5" },
    { "PositionsCountUtf16Units", u"b+", "", Method::Execute, u"\U0001F600bb", u"", "bb@2" },
    // Replace and its replacement forms.
    { "ReplaceFirstOnly", u"o", "", Method::Replace, u"foo boo", u"0", "f0o boo" },
    { "ReplaceEvery", u"o", "g", Method::Replace, u"foo boo", u"0", "f00 b00" },
    { "ReplaceGroups", u"(\\w+) (\\w+)", "", Method::Replace, u"john smith", u"$2, $1", "smith, john" },
    { "ReplaceWholeMatch", u"\\d+", "g", Method::Replace, u"a1b22", u"<$&>", "a<1>b<22>" },
    { "ReplaceBeforeAndAfter", u"-", "", Method::Replace, u"ab-cd", u"[$`|$']", "ab[ab|cd]cd" },
    { "ReplaceDollar", u"x", "", Method::Replace, u"axb", u"$$1", "a$1b" },
    { "ReplaceMissingGroupStaysAsWritten", u"(x)", "", Method::Replace, u"axb", u"$2$0$", "a$2$0$b" },
    { "ReplaceTwoDigitGroupOnlyWhenItExists", u"(x)", "", Method::Replace, u"axb", u"$10", "ax0b" },
    { "ReplaceUnsetGroupWithNothing", u"(a)|(b)", "g", Method::Replace, u"ab", u"[$1$2]", "[a][b]" },
    { "ReplaceEmptyMatchesEverywhere", u"", "g", Method::Replace, u"abc", u"-", "-a-b-c-" },
    { "ReplaceNoMatchKeepsText", u"z", "g", Method::Replace, u"abc", u"-", "abc" },
    { "ReplaceIgnoringCase", u"B", "gi", Method::Replace, u"abcB", u"x", "axcx" },
    // Patterns the language refuses, and one that runs past the limits.
    { "MissingCloseParen", u"(ab", "", Method::Test, u"x", u"", "error 5020" },
    { "MissingCloseBracket", u"[ab", "", Method::Test, u"x", u"", "error 5019" },
    { "NothingToRepeat", u"*a", "", Method::Execute, u"x", u"", "error 5018" },
    { "RangeOutOfOrder", u"[z-a]", "", Method::Replace, u"x", u"y", "error 5021" },
    { "QuantifierOutOfOrder", u"a{2,1}", "", Method::Test, u"x", u"", "error 5017" },
    { "GroupFormOfAnotherLanguage", u"(?<n>a)", "", Method::Test, u"a", u"", "error 5017" },
    { "VerbOfAnotherLanguage", u"(*FAIL)", "", Method::Test, u"a", u"", "error 5018" },
    { "TrailingBackslash", u"a\\", "", Method::Test, u"a", u"", "error 5017" },
    { "RunawayPatternStops", u"^(a+)+$", "", Method::Test, s_runawaySubject, u"", "error 28" },
    { "RunawayPatternStopsReplace", u"(a|aa)+$", "g", Method::Replace, s_runawaySubject, u"", "error 28" },
};

class RegExpCases : public ::testing::TestWithParam<RegExpCase> { };

TEST_P(RegExpCases, Answers) { EXPECT_EQ(run(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Table, RegExpCases, ::testing::ValuesIn(s_cases),
    [](const ::testing::TestParamInfo<RegExpCase>& info) { return std::string(info.param.name); });

TEST(RegExpObject, PropertiesReadBackAndAChangeRecompiles)
{
    RegExpObject regExp { ScriptLimits {} };
    EXPECT_EQ(toUtf8(toText(call(regExp, u"pattern", InvokeGet, {}))), "");
    EXPECT_FALSE(toBoolean(call(regExp, u"GLOBAL", InvokeGet, {})));
    call(regExp, u"Pattern", InvokePut, { Value::string(u"ab") });
    EXPECT_FALSE(regExp.test(u"AB"));
    call(regExp, u"IgnoreCase", InvokePut, { Value::boolean(true) });
    EXPECT_TRUE(regExp.test(u"AB"));
    EXPECT_EQ(toUtf8(toText(call(regExp, u"Pattern", InvokeGet, {}))), "ab");
    EXPECT_TRUE(toBoolean(call(regExp, u"IgnoreCase", InvokeGet, {})));
    call(regExp, u"Multiline", InvokePut, { Value::boolean(true) });
    EXPECT_TRUE(toBoolean(call(regExp, u"Multiline", InvokeGet, {})));
    EXPECT_EQ(regExp.typeName(), u"IRegExp2");
}

TEST(RegExpObject, MethodsCheckTheirArguments)
{
    RegExpObject regExp { ScriptLimits {} };
    auto errorOf = [&](std::u16string_view member, std::vector<Value> arguments) {
        try {
            call(regExp, member, InvokeMethod, std::move(arguments));
        } catch (const ScriptError& error) {
            return error.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf(u"Test", {}), WrongNumberOfArguments);
    EXPECT_EQ(errorOf(u"Replace", { Value::string(u"a") }), WrongNumberOfArguments);
    EXPECT_EQ(errorOf(u"Execute", { Value::null() }), InvalidUseOfNull);
    EXPECT_EQ(errorOf(u"Nothing", {}), ObjectDoesNotSupportMember);
}

TEST(RegExpObject, ResultsStayWithinTheInterpretersLimits)
{
    ScriptLimits limits;
    limits.maximumTextLength = 100;
    limits.maximumArrayElements = 10;
    RegExpObject regExp { limits };
    call(regExp, u"Pattern", InvokePut, { Value::string(u".") });
    call(regExp, u"Global", InvokePut, { Value::boolean(true) });
    try {
        regExp.execute(std::u16string(11, u'x'));
        ADD_FAILURE() << "more matches than the limit";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.number(), OutOfMemory);
    }
    try {
        regExp.replace(std::u16string(60, u'x'), Value::string(u"yy"));
        ADD_FAILURE() << "a longer text than the limit";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.number(), OutOfStringSpace);
    }
}

} // namespace
} // namespace plat::script
