// The property-exchange stream of a control: what its stream persistence writes and reads.
//
//   uint32 property-set version
//   int32 extent width, int32 extent height (pixels)
//   uint32 stock-property mask
//   each property in the control's exchange order: a text as an archive text, an integer as int32
//
// One exchange routine serves the three directions: `save` writes the values, `load` reads
// them, `reset` gives every property its default (a new control). A load whose stream ends
// after any value leaves that value and every later one as they were.
#pragma once

#include "platform/com/Archive.h"

#include <string>

namespace plat {

class PropertyExchange {
public:
    enum class Direction { load, save, reset };

    // Load and save go through the archive; reset needs none.
    PropertyExchange(Direction direction, Archive* archive);

    Direction direction() const { return m_direction; }
    bool isLoading() const { return m_direction != Direction::save; }

    // The version: saving writes `current`; loading reads the stored one into `version`
    // (accepted as it is); resetting sets `current`.
    void exchangeVersion(uint32_t& version, uint32_t current);
    void exchangeExtent(int32_t& width, int32_t& height, int32_t defaultWidth, int32_t defaultHeight);
    void exchangeStockMask(uint32_t& mask, uint32_t defaultMask);
    void exchangeText(std::string& value, std::string_view defaultValue);
    void exchangeInteger(int32_t& value, int32_t defaultValue);

    // True when a load met the end of the stream.
    bool ended() const { return m_ended; }

private:
    template <typename Read, typename Write>
    void exchange(Read read, Write write);

    Direction m_direction;
    Archive* m_archive;
    bool m_ended = false;
};

} // namespace plat
