#include "platform/script/ScriptError.h"

#include "platform/com/HResult.h"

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
    { 53, u"File not found" },
    { 70, u"Permission denied" },
    { 91, u"Object variable not set" },
    { 92, u"For loop not initialized" },
    { 94, u"Invalid use of Null" },
    { 424, u"Object required" },
    { 429, u"ActiveX component can't create object" },
    { 430, u"Class doesn't support Automation" },
    { 438, u"Object doesn't support this property or method" },
    { 445, u"Object doesn't support this action" },
    { 450, u"Wrong number of arguments or invalid property assignment" },
    { 451, u"Object not a collection" },
    { 500, u"Variable is undefined" },
    { 501, u"Illegal assignment" },
    { 506, u"Class not defined" },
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
    { 1030, u"Identifier too long" },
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
    { 1047, u"Expected 'Class'" },
    { 1048, u"Must be defined inside a Class" },
    { 1049, u"Expected Let or Set or Get in property declaration" },
    { 1050, u"Expected 'Property'" },
    { 1051, u"Number of arguments must be consistent across properties specification" },
    { 1052, u"Cannot have multiple default property/method in a Class" },
    { 1053, u"Class initialize or terminate do not have arguments" },
    { 1054, u"Property set or let must have at least one argument" },
    { 1057, u"'Default' specification must also specify 'Public'" },
    { 1058, u"'Default' specification can only be on Property Get" },
    { 5016, u"Regular Expression object expected" },
    { 5017, u"Syntax error in regular expression" },
    { 5018, u"Unexpected quantifier" },
    { 5019, u"Expected ']' in regular expression" },
    { 5020, u"Expected ')' in regular expression" },
    { 5021, u"Invalid range in character set" },
};

struct StatusNumber {
    HRESULT status;
    int32_t number;
};

// Failure statuses of the component layer that the language reports as its own errors.
constexpr StatusNumber s_statusNumbers[] = {
    { E_NOTIMPL, 445 },
    { E_NOINTERFACE, 430 },
    { E_ACCESSDENIED, 70 },
    { E_OUTOFMEMORY, 7 },
    { E_INVALIDARG, 5 },
    { STG_E_FILENOTFOUND, 53 },
    { STG_E_ACCESSDENIED, 70 },
    { REGDB_E_CLASSNOTREG, 429 },
    { CO_E_CLASSSTRING, 429 },
    { DISP_E_MEMBERNOTFOUND, 438 },
    { DISP_E_TYPEMISMATCH, 13 },
    { DISP_E_UNKNOWNNAME, 438 },
    { DISP_E_NONAMEDARGS, 450 },
    { DISP_E_BADVARTYPE, 13 },
    { DISP_E_OVERFLOW, 6 },
    { DISP_E_BADINDEX, 9 },
    { DISP_E_BADPARAMCOUNT, 450 },
    { DISP_E_PARAMNOTOPTIONAL, 450 },
    { DISP_E_NOTACOLLECTION, 451 },
    { DISP_E_DIVBYZERO, 11 },
};

} // namespace

int32_t errorNumberOfStatus(int32_t status)
{
    if ((uint32_t(status) & 0xFFFF0000u) == 0x800A0000u)
        return int32_t(uint32_t(status) & 0xFFFFu);
    for (const auto& entry : s_statusNumbers) {
        if (entry.status == status)
            return entry.number;
    }
    return status;
}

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

ScriptError ScriptError::interrupted()
{
    ScriptError error(ScriptInterrupted, u"Script interrupted", std::u16string(runtimeErrorSource));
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
