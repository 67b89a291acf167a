#include "platform/com/PropertyExchange.h"

namespace plat {

PropertyExchange::PropertyExchange(Direction direction, Archive* archive)
    : m_direction(direction)
    , m_archive(archive)
{
}

template <typename Read, typename Write>
void PropertyExchange::exchange(Read read, Write write)
{
    if (m_direction == Direction::save) {
        write(*m_archive);
        return;
    }
    if (m_ended)
        return;
    try {
        read(*m_archive);
    } catch (const ArchiveException& exception) {
        if (exception.kind() != ArchiveException::Kind::endOfFile)
            throw;
        m_ended = true;
    }
}

void PropertyExchange::exchangeVersion(uint32_t& version, uint32_t current)
{
    if (m_direction == Direction::reset) {
        version = current;
        return;
    }
    exchange([&](Archive& archive) { version = archive.readUint32(); }, [&](Archive& archive) { archive.writeUint32(current); });
}

void PropertyExchange::exchangeExtent(int32_t& width, int32_t& height, int32_t defaultWidth, int32_t defaultHeight)
{
    if (m_direction == Direction::reset) {
        width = defaultWidth;
        height = defaultHeight;
        return;
    }
    // Both halves or neither: a stream ending between them keeps the old extent.
    exchange(
        [&](Archive& archive) {
            int32_t readWidth = archive.readInt32();
            int32_t readHeight = archive.readInt32();
            width = readWidth;
            height = readHeight;
        },
        [&](Archive& archive) {
            archive.writeInt32(width);
            archive.writeInt32(height);
        });
}

void PropertyExchange::exchangeStockMask(uint32_t& mask, uint32_t defaultMask)
{
    if (m_direction == Direction::reset) {
        mask = defaultMask;
        return;
    }
    exchange([&](Archive& archive) { mask = archive.readUint32(); }, [&](Archive& archive) { archive.writeUint32(mask); });
}

void PropertyExchange::exchangeText(std::string& value, std::string_view defaultValue)
{
    if (m_direction == Direction::reset) {
        value = defaultValue;
        return;
    }
    exchange([&](Archive& archive) { value = archive.readText(); }, [&](Archive& archive) { archive.writeText(value); });
}

void PropertyExchange::exchangeInteger(int32_t& value, int32_t defaultValue)
{
    if (m_direction == Direction::reset) {
        value = defaultValue;
        return;
    }
    exchange([&](Archive& archive) { value = archive.readInt32(); }, [&](Archive& archive) { archive.writeInt32(value); });
}

} // namespace plat
