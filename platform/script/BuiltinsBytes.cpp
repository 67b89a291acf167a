// The byte functions: LenB, LeftB, RightB, MidB, AscB, ChrB and InStrB, which see a text as
// its bytes, two for each UTF-16 unit, low byte first (see ByteText.h).
#include "platform/script/Builtins.h"
#include "platform/script/ByteText.h"
#include "platform/script/Interpreter.h"
#include "platform/script/ValueOps.h"

#include <algorithm>

namespace plat::script {

namespace {

size_t byteCount(const Value& value)
{
    int32_t count = toLong(value);
    if (count < 0)
        throw ScriptError(InvalidProcedureCall);
    return size_t(count);
}

Value lenBytesFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::longInteger(int32_t(textByteLength(a[0])));
}

Value leftBytesFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    size_t count = byteCount(a[1]);
    std::vector<uint8_t> bytes = textBytes(a[0]);
    bytes.resize(std::min(count, bytes.size()));
    return bytesText(bytes);
}

Value rightBytesFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    size_t count = byteCount(a[1]);
    std::vector<uint8_t> bytes = textBytes(a[0]);
    count = std::min(count, bytes.size());
    return bytesText(std::span<const uint8_t>(bytes).subspan(bytes.size() - count));
}

Value midBytesFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    int32_t start = toLong(a[1]);
    if (start < 1)
        throw ScriptError(InvalidProcedureCall);
    size_t count = given(a, 2) ? byteCount(a[2]) : size_t(-1);
    std::vector<uint8_t> bytes = textBytes(a[0]);
    size_t from = std::min(size_t(start - 1), bytes.size());
    count = std::min(count, bytes.size() - from);
    return bytesText(std::span<const uint8_t>(bytes).subspan(from, count));
}

Value ascBytesFunction(Interpreter&, std::span<Value> a)
{
    if (a[0].isNull())
        throw ScriptError(InvalidUseOfNull);
    std::vector<uint8_t> bytes = textBytes(a[0]);
    if (bytes.empty())
        throw ScriptError(InvalidProcedureCall);
    return Value::integer(bytes[0]);
}

Value chrBytesFunction(Interpreter&, std::span<Value> a)
{
    int32_t code = toLong(a[0]);
    if (code < 0 || code > 255)
        throw ScriptError(InvalidProcedureCall);
    uint8_t byte = uint8_t(code);
    return bytesText(std::span<const uint8_t>(&byte, 1));
}

// InStrB([start,] text, part[, compare]): the byte position of `part`, 1-based; 0 when absent.
Value inStrBytesFunction(Interpreter&, std::span<Value> a)
{
    auto search = searchArguments(a, u"InStrB");
    if (!search)
        return Value::null();
    std::vector<uint8_t> haystack = textBytes(search->text);
    std::vector<uint8_t> needle = textBytes(search->part);
    if (size_t(search->start) > haystack.size())
        return Value::longInteger(0);
    if (needle.empty())
        return Value::longInteger(search->start);
    auto found = std::search(haystack.begin() + (search->start - 1), haystack.end(), needle.begin(), needle.end());
    return Value::longInteger(found == haystack.end() ? 0 : int32_t(found - haystack.begin() + 1));
}

constexpr Builtin s_builtins[] = {
    { u"lenb", 1, 1, lenBytesFunction },
    { u"leftb", 2, 2, leftBytesFunction },
    { u"rightb", 2, 2, rightBytesFunction },
    { u"midb", 2, 3, midBytesFunction },
    { u"ascb", 1, 1, ascBytesFunction },
    { u"chrb", 1, 1, chrBytesFunction },
    { u"instrb", 2, 4, inStrBytesFunction },
};

} // namespace

std::span<const Builtin> byteBuiltins() { return s_builtins; }

} // namespace plat::script
