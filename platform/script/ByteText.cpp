#include "platform/script/ByteText.h"

#include "platform/script/ValueOps.h"

namespace plat::script {

namespace {

std::u16string_view unitsOf(const Value& value, std::u16string& owned)
{
    if (value.isString())
        return value.units();
    owned = toText(value);
    return owned;
}

} // namespace

std::vector<uint8_t> textBytes(const Value& input)
{
    const Value& value = input.deref();
    std::u16string owned;
    std::u16string_view units = unitsOf(value, owned);
    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    if (value.hasOddByte())
        bytes.pop_back();
    return bytes;
}

size_t textByteLength(const Value& input)
{
    const Value& value = input.deref();
    if (value.isString())
        return value.units().size() * 2 - (value.hasOddByte() ? 1 : 0);
    return toText(value).size() * 2;
}

Value bytesText(std::span<const uint8_t> bytes)
{
    std::u16string units;
    units.reserve((bytes.size() + 1) / 2);
    for (size_t index = 0; index + 1 < bytes.size(); index += 2)
        units.push_back(char16_t(bytes[index] | (bytes[index + 1] << 8)));
    if (bytes.size() % 2 == 0)
        return Value::string(std::move(units));
    units.push_back(char16_t(bytes.back()));
    return Value::oddByteString(std::move(units));
}

Value concatenateBytes(const Value& left, const Value& right)
{
    std::vector<uint8_t> bytes = left.isNull() ? std::vector<uint8_t>() : textBytes(left);
    if (!right.isNull()) {
        std::vector<uint8_t> more = textBytes(right);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytesText(bytes);
}

} // namespace plat::script
