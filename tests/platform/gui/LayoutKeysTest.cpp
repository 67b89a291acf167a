// The virtual keys of a keyboard's keys under the user's layout: a key that types a Latin letter
// is that letter's key wherever it lies (Control with it is that letter's shortcut); a key in a
// US letter's place that types punctuation is that punctuation's key; digits, punctuation places
// and the letters of non-Latin layouts keep the key of their place.
#include "platform/display/SdlKeyboard.h"

#include <gtest/gtest.h>

namespace plat::testing {
namespace {

struct LayoutKeyCase {
    const char* what;
    uint8_t placeKey;  // the key of the place on a US keyboard
    int layoutKey;     // what the layout types there, without Shift
    uint8_t virtualKey;
};

TEST(LayoutKeys, LettersAreTheKeysTheLayoutNamesPlacesKeepTheRest)
{
    const LayoutKeyCase cases[] = {
        {"US a", 'A', 'a', 'A'},
        {"French a, in US q's place", 'Q', 'a', 'A'},
        {"French q, in US a's place", 'A', 'q', 'Q'},
        {"French z, in US w's place", 'W', 'z', 'Z'},
        {"German z, in US y's place", 'Y', 'z', 'Z'},
        {"German y, in US z's place", 'Z', 'y', 'Y'},
        {"French m, in US semicolon's place", vk::semicolon, 'm', 'M'},
        {"French comma, in US m's place", 'M', ',', vk::comma},
        {"French &, in US 1's place", '1', '&', '1'},
        {"French ù, in US quote's place", vk::quote, 0xF9, vk::quote},
        {"Russian ф, in US a's place", 'A', 0x444, 'A'},
        {"Return", vk::returnKey, '\r', vk::returnKey},
        {"a key the layout gives nothing", 'K', 0, 'K'},
    };
    for (const LayoutKeyCase& test : cases)
        EXPECT_EQ(layoutVirtualKey(test.placeKey, test.layoutKey), test.virtualKey) << test.what;
}

} // namespace
} // namespace plat::testing
