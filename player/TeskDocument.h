// The content of a Tesk project document: the header fields, the main page, the pages with
// their objects (class string, name, rectangle, handlers, saved control state) and the
// document's handlers.
#pragma once

#include "platform/draw/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vn {

// One script handler: the event it answers, its parameter list and its body.
struct TeskHandler {
    std::string eventName;
    std::string parameters;
    std::string body;

    bool operator==(const TeskHandler&) const = default;
};

struct TeskObjectRecord {
    std::string classString; // a ProgID or a class id in braces
    std::string name;
    plat::Rect rectangle;    // client coordinates of the player's window
    std::vector<TeskHandler> handlers;
    std::vector<uint8_t> state; // saved control state; empty when none was stored

    bool operator==(const TeskObjectRecord&) const = default;
};

struct TeskPageRecord {
    std::string name;
    int32_t startFlag = 0; // non-zero marks the start page (pages of the list only)
    std::vector<TeskObjectRecord> objects;
    std::vector<TeskHandler> handlers;

    bool operator==(const TeskPageRecord&) const = default;
};

struct TeskDocument {
    static constexpr int32_t defaultHeaderValue = 0x01000000;
    static constexpr int32_t allInOne = 1;

    double version = 0.0;
    int32_t headerValue = defaultHeaderValue;
    std::array<uint8_t, 16> headerRecord{};
    int32_t storageMode = allInOne; // 1: pages in "Contents"; any other value: side files
    std::string name;
    std::optional<int32_t> windowWidth;  // present from version 0.95 on
    std::optional<int32_t> windowHeight;
    std::optional<TeskPageRecord> mainPage; // present above version 0.92
    std::vector<TeskPageRecord> pages;
    std::vector<TeskHandler> handlers; // the document's handlers (above version 0.93)

    // The last page whose start flag is non-zero, else the first; none without pages.
    std::optional<size_t> startPage() const;
    size_t objectCount() const;
};

} // namespace vn
