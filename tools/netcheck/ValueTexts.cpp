#include "tools/netcheck/ValueTexts.h"

#include "core/DecimalParser.h"
#include "tokens/BasicTokens.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vn::tools {

std::optional<std::string> integerTextProblem(const std::string& text, int32_t* value)
{
    const size_t digits = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (text.size() == digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return "invalid integer \"" + text + "\"";
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
        return "integer " + text + " is out of range -2147483648 to 2147483647";
    if (value)
        *value = int32_t(number);
    return std::nullopt;
}

std::optional<std::string> realTextProblem(const std::string& text, double* value)
{
    double number = 0;
    if (text.empty() || parseDecimalPrefix(text.c_str(), number, ExponentLetters::EOrD) != text.size())
        return "invalid real \"" + text + "\"";
    // A real travels as a float: the range is what rounds to a finite float. Halfway between
    // the largest float and the next power of two (0x1.ffffffp127) already rounds to infinity.
    if (!std::isfinite(number) || std::fabs(number) >= 0x1.ffffffp127)
        return "real " + text + " is beyond the 32-bit float range";
    // Nor may a number that is not 0 become 0 (below half the smallest float, 0x1p-150).
    if (number != 0 && static_cast<float>(number) == 0)
        return "real " + text + " is too close to 0 for a 32-bit float: it would be 0";
    if (value)
        *value = number;
    return std::nullopt;
}

std::optional<std::string> booleanTextProblem(const std::string& text, bool* value)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower != "true" && lower != "false")
        return "invalid Boolean \"" + text + "\" (True or False)";
    if (value)
        *value = lower == "true";
    return std::nullopt;
}

std::optional<std::string> constantTextProblem(const std::string& type, const std::string& text)
{
    // A number constant's conversion skips the blanks before its number and stops at the first
    // character after it, so blanks around the number give the number written.
    const size_t first = text.find_first_not_of(" \t");
    const std::string number = first == std::string::npos ? text : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
    if (type == "IntegerConstant")
        return integerTextProblem(number);
    if (type == "RealConstant")
        return realTextProblem(number);
    if (type == "BooleanConstant")
        return booleanTextProblem(text);
    return std::nullopt;
}

std::optional<std::string> valueTextProblem(const TypeRef* tokenType, const std::string& text)
{
    const Type* defaultClass = tokenType ? tokenType->propertyType() : nullptr;
    if (defaultClass == IntVarTk::LocalType::instance())
        return integerTextProblem(text);
    if (defaultClass == RealVarTk::LocalType::instance())
        return realTextProblem(text);
    if (defaultClass == BoolVarTk::LocalType::instance())
        return booleanTextProblem(text);
    return std::nullopt;
}

} // namespace vn::tools
