// Text functions: Len, Left, Mid, InStr, Replace, Split, Join, Escape and the rest.
#include "platform/script/Builtins.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ScriptText.h"
#include "platform/script/ValueOps.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/NumberText.h"

#include <algorithm>

namespace plat::script {

namespace {

// The compare argument: 0 (binary, the default) or 1 (text); any other mode is refused.
bool textCompare(std::span<Value> arguments, size_t index)
{
    if (!given(arguments, index))
        return false;
    int32_t mode = toLong(arguments[index]);
    if (mode != 0 && mode != 1)
        throw ScriptError(InvalidProcedureCall);
    return mode == 1;
}

// A text argument that must not be Null, shared when it is a text (see asText).
Value requiredText(const Value& value)
{
    if (value.isNull())
        throw ScriptError(InvalidUseOfNull);
    return asText(value);
}

// Whether `foldedNeedle` stands at `position` of `haystack`, case ignored.
bool matchesFolded(std::u16string_view haystack, size_t position, std::u16string_view foldedNeedle)
{
    for (size_t index = 0; index < foldedNeedle.size(); ++index) {
        if (foldCase(haystack[position + index]) != foldedNeedle[index])
            return false;
    }
    return true;
}

// The position of `needle` in `haystack` from `start` (0-based), or npos. Ignoring case, the
// haystack is folded as it is read: a search costs the stretch it walks, not the whole text.
size_t findText(std::u16string_view haystack, std::u16string_view needle, size_t start, bool ignoreCase)
{
    if (!ignoreCase)
        return haystack.find(needle, start);
    if (start > haystack.size() || needle.size() > haystack.size() - start)
        return std::u16string_view::npos;
    std::u16string folded = foldCase(needle);
    for (size_t position = start; position + folded.size() <= haystack.size(); ++position) {
        if (matchesFolded(haystack, position, folded))
            return position;
    }
    return std::u16string_view::npos;
}

// The last position of `needle` in `haystack` at or before `start`, or npos.
size_t findTextBackward(std::u16string_view haystack, std::u16string_view needle, size_t start, bool ignoreCase)
{
    if (!ignoreCase)
        return haystack.rfind(needle, start);
    if (needle.size() > haystack.size())
        return std::u16string_view::npos;
    std::u16string folded = foldCase(needle);
    for (size_t position = std::min(start, haystack.size() - folded.size()) + 1; position-- > 0;) {
        if (matchesFolded(haystack, position, folded))
            return position;
    }
    return std::u16string_view::npos;
}

int32_t countArgument(const Value& value)
{
    int32_t count = toLong(value);
    if (count < 0)
        throw ScriptError(InvalidProcedureCall);
    return count;
}

// The text functions read their text argument through asText: a text is shared, not copied, so
// that Len costs nothing and Mid, Left, Right and InStr cost what they return or walk.
Value lenFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::longInteger(int32_t(asText(a[0]).text().size()));
}

Value leftFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    Value shared = asText(a[0]);
    std::u16string_view text = shared.text();
    size_t count = size_t(countArgument(a[1]));
    return Value::string(text.substr(0, std::min(count, text.size())));
}

Value rightFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    Value shared = asText(a[0]);
    std::u16string_view text = shared.text();
    size_t count = std::min(size_t(countArgument(a[1])), text.size());
    return Value::string(text.substr(text.size() - count));
}

Value midFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    Value shared = asText(a[0]);
    std::u16string_view text = shared.text();
    int32_t start = toLong(a[1]);
    if (start < 1)
        throw ScriptError(InvalidProcedureCall);
    size_t from = size_t(start - 1);
    if (from >= text.size())
        return Value::string(u"");
    size_t count = given(a, 2) ? size_t(countArgument(a[2])) : text.size();
    return Value::string(text.substr(from, count));
}

} // namespace

std::optional<SearchArguments> searchArguments(std::span<Value> a, std::u16string_view name)
{
    SearchArguments search;
    size_t first = 0;
    if (a.size() >= 3) {
        if (a[0].isNull())
            throw ScriptError(InvalidUseOfNull);
        search.start = toLong(a[0]);
        if (search.start < 1)
            throw ScriptError(InvalidProcedureCall);
        first = 1;
    }
    if (a.size() < first + 2)
        throw ScriptError(WrongNumberOfArguments, std::u16string(name));
    search.ignoreCase = textCompare(a, first + 2);
    if (a[first].isNull() || a[first + 1].isNull())
        return std::nullopt;
    search.text = a[first];
    search.part = a[first + 1];
    return search;
}

namespace {

Value inStrFunction(Interpreter&, std::span<Value> a)
{
    auto search = searchArguments(a, u"InStr");
    if (!search)
        return Value::null();
    Value sharedHaystack = asText(search->text);
    Value sharedNeedle = asText(search->part);
    std::u16string_view haystack = sharedHaystack.text();
    std::u16string_view needle = sharedNeedle.text();
    if (size_t(search->start) > haystack.size())
        return Value::longInteger(0);
    if (needle.empty())
        return Value::longInteger(search->start);
    size_t found = findText(haystack, needle, size_t(search->start - 1), search->ignoreCase);
    return Value::longInteger(found == std::u16string::npos ? 0 : int32_t(found + 1));
}

Value inStrRevFunction(Interpreter&, std::span<Value> a)
{
    Value sharedHaystack = requiredText(a[0]);
    Value sharedNeedle = requiredText(a[1]);
    std::u16string_view haystack = sharedHaystack.text();
    std::u16string_view needle = sharedNeedle.text();
    int32_t start = given(a, 2) ? toLong(a[2]) : -1;
    if (start == 0 || start < -1)
        throw ScriptError(InvalidProcedureCall);
    bool ignoreCase = textCompare(a, 3);
    if (start == -1)
        start = int32_t(haystack.size());
    if (size_t(start) > haystack.size())
        return Value::longInteger(0);
    if (needle.empty())
        return Value::longInteger(start);
    if (needle.size() > size_t(start))
        return Value::longInteger(0);
    size_t found = findTextBackward(haystack, needle, size_t(start) - needle.size(), ignoreCase);
    return Value::longInteger(found == std::u16string::npos ? 0 : int32_t(found + 1));
}

Value lowerFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::string(foldCase(toText(a[0])));
}

Value upperFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::string(upperCase(toText(a[0])));
}

Value trimWith(std::span<Value> a, bool left, bool right)
{
    if (a[0].isNull())
        return Value::null();
    Value shared = asText(a[0]);
    std::u16string_view text = shared.text();
    size_t begin = 0, end = text.size();
    if (left)
        while (begin < end && text[begin] == u' ')
            ++begin;
    if (right)
        while (end > begin && text[end - 1] == u' ')
            --end;
    return Value::string(text.substr(begin, end - begin));
}

Value trimFunction(Interpreter&, std::span<Value> a) { return trimWith(a, true, true); }
Value leftTrimFunction(Interpreter&, std::span<Value> a) { return trimWith(a, true, false); }
Value rightTrimFunction(Interpreter&, std::span<Value> a) { return trimWith(a, false, true); }

Value spaceFunction(Interpreter& interpreter, std::span<Value> a)
{
    size_t count = size_t(countArgument(a[0]));
    interpreter.checkTextLength(count);
    return Value::string(std::u16string(count, u' '));
}

Value stringFunction(Interpreter& interpreter, std::span<Value> a)
{
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    size_t count = size_t(countArgument(a[0]));
    interpreter.checkTextLength(count);
    char16_t character;
    if (a[1].isString()) {
        if (a[1].text().empty())
            throw ScriptError(InvalidProcedureCall);
        character = a[1].text()[0];
    } else {
        // A character code as Chr takes it; above 255 it counts modulo 256 (321 is "A").
        int32_t code = toLong(a[1]);
        if (code < 0)
            throw ScriptError(InvalidProcedureCall);
        character = char16_t(plat::codePointFromAnsi(char(code % 256)));
    }
    return Value::string(std::u16string(count, character));
}

Value replaceFunction(Interpreter& interpreter, std::span<Value> a)
{
    std::u16string text(requiredText(a[0]).text());
    std::u16string find = toText(a[1]);
    std::u16string with = toText(a[2]);
    int32_t start = given(a, 3) ? toLong(a[3]) : 1;
    int32_t count = given(a, 4) ? toLong(a[4]) : -1;
    if (start < 1 || count < -1)
        throw ScriptError(InvalidProcedureCall);
    bool ignoreCase = textCompare(a, 5);
    if (size_t(start) > text.size())
        return Value::string(u"");
    text = text.substr(size_t(start - 1));
    if (find.empty() || count == 0)
        return Value::string(std::move(text));
    std::u16string result;
    size_t position = 0;
    int32_t done = 0;
    while (count < 0 || done < count) {
        size_t found = findText(text, find, position, ignoreCase);
        if (found == std::u16string::npos)
            break;
        result.append(text, position, found - position);
        result += with;
        interpreter.checkTextLength(result.size());
        position = found + find.size();
        ++done;
    }
    result.append(text, position, std::u16string::npos);
    interpreter.checkTextLength(result.size());
    return Value::string(std::move(result));
}

Value makeTextArray(std::vector<std::u16string> parts)
{
    auto array = std::make_shared<ArrayData>();
    array->lowerBounds.push_back(0);
    array->counts.push_back(int32_t(parts.size()));
    for (auto& part : parts)
        array->elements.push_back(Value::string(std::move(part)));
    return Value::array(std::move(array));
}

Value splitFunction(Interpreter& interpreter, std::span<Value> a)
{
    std::u16string text(requiredText(a[0]).text());
    std::u16string delimiter = given(a, 1) ? toText(a[1]) : std::u16string(u" ");
    int32_t limit = given(a, 2) ? toLong(a[2]) : -1;
    if (limit < -1)
        throw ScriptError(InvalidProcedureCall);
    bool ignoreCase = textCompare(a, 3);
    std::vector<std::u16string> parts;
    if (text.empty() || limit == 0)
        return makeTextArray({});
    if (delimiter.empty())
        return makeTextArray({ text });
    size_t position = 0;
    while (limit < 0 || int32_t(parts.size()) < limit - 1) {
        size_t found = findText(text, delimiter, position, ignoreCase);
        if (found == std::u16string::npos)
            break;
        parts.push_back(text.substr(position, found - position));
        position = found + delimiter.size();
        interpreter.checkArrayElements(parts.size());
    }
    parts.push_back(text.substr(position));
    return makeTextArray(std::move(parts));
}

Value joinFunction(Interpreter& interpreter, std::span<Value> a)
{
    // Null is "Invalid use of Null", an object has no such member to give, an element that is
    // Null (or no text at all) is a type mismatch.
    if (a[0].isNull())
        throw ScriptError(InvalidUseOfNull, u"Join");
    if (a[0].isObject())
        throw ScriptError(ObjectDoesNotSupportMember, u"Join");
    ArrayData* array = a[0].arrayPointer();
    if (!array || array->counts.size() > 1)
        throw ScriptError(TypeMismatch, u"Join");
    std::u16string delimiter = given(a, 1) ? toText(a[1]) : std::u16string(u" ");
    std::u16string result;
    for (size_t index = 0; index < array->elements.size(); ++index) {
        if (index)
            result += delimiter;
        const Value& element = array->elements[index];
        if (element.isNull())
            throw ScriptError(TypeMismatch, u"Join");
        result += toText(element);
        interpreter.checkTextLength(result.size());
    }
    return Value::string(std::move(result));
}

Value strCompFunction(Interpreter&, std::span<Value> a)
{
    bool ignoreCase = textCompare(a, 2);
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    return Value::integer(int16_t(compareText(asText(a[0]).text(), asText(a[1]).text(), ignoreCase)));
}

Value strReverseFunction(Interpreter&, std::span<Value> a)
{
    std::u16string text(requiredText(a[0]).text());
    std::reverse(text.begin(), text.end());
    return Value::string(std::move(text));
}

Value ascFunction(Interpreter&, std::span<Value> a)
{
    Value shared = asText(a[0]);
    std::u16string_view text = shared.text();
    if (text.empty())
        throw ScriptError(InvalidProcedureCall);
    // The code of the first character in the locale's code page, Windows-1252; 63 ("?") for a
    // character the code page lacks.
    return Value::integer(int16_t(uint8_t(plat::ansiFromCodePoint(text[0]))));
}

Value ascWideFunction(Interpreter&, std::span<Value> a)
{
    Value shared = asText(a[0]);
    std::u16string_view text = shared.text();
    if (text.empty())
        throw ScriptError(InvalidProcedureCall);
    return Value::integer(int16_t(text[0]));
}

Value chrFunction(Interpreter&, std::span<Value> a)
{
    int32_t code = toLong(a[0]);
    if (code < 0 || code > 255)
        throw ScriptError(InvalidProcedureCall);
    // The character of the byte in the locale's code page, Windows-1252: Chr(128) is the euro sign.
    return Value::string(std::u16string(1, char16_t(plat::codePointFromAnsi(char(code)))));
}

Value chrWideFunction(Interpreter&, std::span<Value> a)
{
    int32_t code = toLong(a[0]);
    if (code < -32768 || code > 65535)
        throw ScriptError(InvalidProcedureCall);
    return Value::string(std::u16string(1, char16_t(code & 0xFFFF)));
}

Value radixText(std::span<Value> a, int base)
{
    if (a[0].isNull())
        return Value::null();
    Value number = primitive(a[0]);
    uint32_t bits;
    if (number.type() == VarType::Integer || number.type() == VarType::Byte || number.type() == VarType::Boolean
        || number.isEmpty())
        bits = uint16_t(toInteger(number));
    else
        bits = uint32_t(toLong(number));
    if (number.type() == VarType::Integer && toInteger(number) >= 0)
        bits = uint32_t(toInteger(number));
    std::u16string text;
    do {
        int digit = int(bits % uint32_t(base));
        text.insert(text.begin(), char16_t(digit < 10 ? u'0' + digit : u'A' + digit - 10));
        bits /= uint32_t(base);
    } while (bits);
    return Value::string(std::move(text));
}

Value hexFunction(Interpreter&, std::span<Value> a) { return radixText(a, 16); }
Value octFunction(Interpreter&, std::span<Value> a) { return radixText(a, 8); }

Value filterFunction(Interpreter&, std::span<Value> a)
{
    ArrayData* array = a[0].arrayPointer();
    if (!array || array->counts.size() != 1)
        throw ScriptError(TypeMismatch);
    std::u16string match = toText(a[1]);
    bool include = given(a, 2) ? toBoolean(a[2]) : true;
    bool ignoreCase = textCompare(a, 3);
    std::vector<std::u16string> parts;
    for (const auto& element : array->elements) {
        std::u16string text = toText(element);
        bool found = findText(text, match, 0, ignoreCase) != std::u16string::npos;
        if (found == include)
            parts.push_back(std::move(text));
    }
    return makeTextArray(std::move(parts));
}

// Escape: letters, digits and @*_+-./ stay; other units below 256 become %XX, the rest %uXXXX.
Value escapeFunction(Interpreter& interpreter, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text = toText(a[0]);
    std::u16string result;
    result.reserve(text.size());
    for (char16_t c : text) {
        bool plain = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || std::u16string_view(u"@*_+-./").find(c) != std::u16string_view::npos;
        if (plain) {
            result.push_back(c);
        } else if (c < 0x100) {
            result += { u'%', digits[c >> 4], digits[c & 0xF] };
        } else {
            result += { u'%', u'u', digits[c >> 12], digits[(c >> 8) & 0xF], digits[(c >> 4) & 0xF], digits[c & 0xF] };
        }
    }
    interpreter.checkTextLength(result.size());
    return Value::string(std::move(result));
}

// Unescape: %XX and %uXXXX become their unit; a % that starts neither stays as it is.
Value unescapeFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    std::u16string text = toText(a[0]);
    auto hexAt = [&](size_t at, size_t count) -> int32_t {
        if (at + count > text.size())
            return -1;
        int32_t value = 0;
        for (size_t index = at; index < at + count; ++index) {
            int digit = plat::hexDigitValue(text[index]);
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    std::u16string result;
    result.reserve(text.size());
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] == u'%') {
            int32_t wide = index + 1 < text.size() && text[index + 1] == u'u' ? hexAt(index + 2, 4) : -1;
            if (wide >= 0) {
                result.push_back(char16_t(wide));
                index += 5;
                continue;
            }
            int32_t narrow = hexAt(index + 1, 2);
            if (narrow >= 0) {
                result.push_back(char16_t(narrow));
                index += 2;
                continue;
            }
        }
        result.push_back(text[index]);
    }
    return Value::string(std::move(result));
}

constexpr Builtin s_builtins[] = {
    { u"len", 1, 1, lenFunction },
    { u"left", 2, 2, leftFunction },
    { u"right", 2, 2, rightFunction },
    { u"mid", 2, 3, midFunction },
    { u"instr", 2, 4, inStrFunction },
    { u"instrrev", 2, 4, inStrRevFunction },
    { u"lcase", 1, 1, lowerFunction },
    { u"ucase", 1, 1, upperFunction },
    { u"trim", 1, 1, trimFunction },
    { u"ltrim", 1, 1, leftTrimFunction },
    { u"rtrim", 1, 1, rightTrimFunction },
    { u"space", 1, 1, spaceFunction },
    { u"string", 2, 2, stringFunction },
    { u"replace", 3, 6, replaceFunction },
    { u"split", 1, 4, splitFunction },
    { u"join", 1, 2, joinFunction },
    { u"strcomp", 2, 3, strCompFunction },
    { u"strreverse", 1, 1, strReverseFunction },
    { u"asc", 1, 1, ascFunction },
    { u"ascw", 1, 1, ascWideFunction },
    { u"chr", 1, 1, chrFunction },
    { u"chrw", 1, 1, chrWideFunction },
    { u"hex", 1, 1, hexFunction },
    { u"oct", 1, 1, octFunction },
    { u"filter", 2, 4, filterFunction },
    { u"escape", 1, 1, escapeFunction },
    { u"unescape", 1, 1, unescapeFunction },
};

} // namespace

std::span<const Builtin> stringBuiltins() { return s_builtins; }

} // namespace plat::script
