#include "platform/sys/Uuid.h"

#include "platform/sys/NumberText.h"

#include <random>
#include <sys/random.h>

namespace plat {

namespace {

void fillRandom(uint8_t* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::getrandom(data + done, size - done, 0);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done < size) {
        std::random_device device;
        for (; done < size; ++done)
            data[done] = static_cast<uint8_t>(device());
    }
}

// Where the hyphens stand in the text form.
bool isHyphenPosition(std::size_t i)
{
    return i == 8 || i == 13 || i == 18 || i == 23;
}

} // namespace

Uuid createUuid()
{
    Uuid uuid;
    fillRandom(uuid.bytes.data(), uuid.bytes.size());
    uuid.bytes[6] = static_cast<uint8_t>((uuid.bytes[6] & 0x0F) | 0x40); // version 4
    uuid.bytes[8] = static_cast<uint8_t>((uuid.bytes[8] & 0x3F) | 0x80); // variant 10
    return uuid;
}

std::string uuidText(const Uuid& uuid)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[uuid.bytes[i] >> 4];
        text += digits[uuid.bytes[i] & 0x0F];
    }
    return text;
}

std::optional<Uuid> parseUuid(std::string_view text)
{
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36)
        return std::nullopt;
    Uuid uuid;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < 36;) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexDigitValue(static_cast<unsigned char>(text[i]));
        const int low = hexDigitValue(static_cast<unsigned char>(text[i + 1]));
        if (high < 0 || low < 0)
            return std::nullopt;
        uuid.bytes[byte++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    return uuid;
}

} // namespace plat
