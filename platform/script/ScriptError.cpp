#include "platform/script/ScriptError.h"

#include <algorithm>
#include <iterator>

namespace plat::script {

namespace {

struct ErrorText {
    int32_t number;
    std::u16string_view text;
};

// Sorted by number for the binary search below.
constexpr ErrorText s_errorTexts[] = {
    { 3, u"Return without GoSub" },
    { 5, u"Invalid procedure call or argument" },
    { 6, u"Overflow" },
    { 7, u"Out of memory" },
    { 9, u"Subscript out of range" },
    { 10, u"This array is fixed or temporarily locked" },
    { 11, u"Division by zero" },
    { 13, u"Type mismatch" },
    { 14, u"Out of string space" },
    { 17, u"Can't perform requested operation" },
    { 28, u"Out of stack space" },
    { 35, u"Sub or Function not defined" },
    { 48, u"Error in loading DLL" },
    { 51, u"Internal error" },
    { 91, u"Object variable not set" },
    { 92, u"For loop not initialized" },
    { 94, u"Invalid use of Null" },
    { 424, u"Object required" },
    { 429, u"ActiveX component can't create object" },
    { 438, u"Object doesn't support this property or method" },
    { 445, u"Object doesn't support this action" },
    { 450, u"Wrong number of arguments or invalid property assignment" },
    { 451, u"Object not a collection" },
    { 500, u"Variable is undefined" },
    { 501, u"Illegal assignment" },
    { 1001, u"Out of memory" },
    { 1002, u"Syntax error" },
    { 1003, u"Expected ':'" },
    { 1005, u"Expected '('" },
    { 1006, u"Expected ')'" },
    { 1010, u"Expected identifier" },
    { 1011, u"Expected '='" },
    { 1012, u"Expected 'If'" },
    { 1013, u"Expected 'To'" },
    { 1014, u"Expected 'End'" },
    { 1015, u"Expected 'Function'" },
    { 1016, u"Expected 'Sub'" },
    { 1017, u"Expected 'Then'" },
    { 1018, u"Expected 'Wend'" },
    { 1019, u"Expected 'Loop'" },
    { 1020, u"Expected 'Next'" },
    { 1021, u"Expected 'Case'" },
    { 1022, u"Expected 'Select'" },
    { 1023, u"Expected expression" },
    { 1024, u"Expected statement" },
    { 1025, u"Expected end of statement" },
    { 1026, u"Expected integer constant" },
    { 1027, u"Expected 'While' or 'Until'" },
    { 1028, u"Expected 'While', 'Until' or end of statement" },
    { 1029, u"Expected 'With'" },
    { 1031, u"Invalid number" },
    { 1032, u"Invalid character" },
    { 1033, u"Unterminated string constant" },
    { 1038, u"'loop' without 'do'" },
    { 1039, u"Invalid 'exit' statement" },
    { 1040, u"Invalid 'for' loop control variable" },
    { 1041, u"Name redefined" },
    { 1044, u"Cannot use parentheses when calling a Sub" },
    { 1045, u"Expected literal constant" },
    { 1046, u"Expected 'In'" },
    { 1099, u"Statement not supported by this engine" },
};

} // namespace

std::u16string_view errorDescription(int32_t number)
{
    auto found = std::lower_bound(std::begin(s_errorTexts), std::end(s_errorTexts), number,
        [](const ErrorText& entry, int32_t wanted) { return entry.number < wanted; });
    if (found != std::end(s_errorTexts) && found->number == number)
        return found->text;
    return u"Unknown runtime error";
}

int32_t errorHresult(int32_t number)
{
    if (number < 0)
        return number;
    return static_cast<int32_t>(0x800A0000u | (static_cast<uint32_t>(number) & 0xFFFFu));
}

ScriptError::ScriptError(int32_t number, std::u16string detail)
    : m_number(number)
    , m_description(errorDescription(number))
    , m_detail(std::move(detail))
    , m_source(number >= 1000 && number < 1100 ? compileErrorSource : runtimeErrorSource)
{
}

ScriptError::ScriptError(int32_t number, std::u16string description, std::u16string source)
    : m_number(number)
    , m_description(std::move(description))
    , m_source(std::move(source))
{
}

ScriptError ScriptError::stop()
{
    ScriptError error(ScriptStopped, u"Script stopped: it ran longer than allowed", std::u16string(runtimeErrorSource));
    error.m_stop = true;
    return error;
}

std::u16string ScriptError::reportText() const
{
    if (m_detail.empty())
        return m_description;
    return m_description + u": '" + m_detail + u"'";
}

int32_t ScriptError::hresult() const
{
    if (m_stop)
        return static_cast<int32_t>(0x80004004u); // the platform's "operation aborted"
    return errorHresult(m_number);
}

} // namespace plat::script
