// VN_EXIT_AFTER_MS as every program takes it: a whole number of milliseconds from 1 to
// 2147483647, or nothing when unset or empty; any other value is refused with a text that
// names the variable and the value.
#include "platform/gui/ExitDeadline.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct SettingCase {
    const char* value; // null: unset
    std::optional<uint32_t> milliseconds;
    bool refused;
};

TEST(ExitAfterSetting, TakesWholeMillisecondsAboveZeroAndRefusesTheRest)
{
    const SettingCase cases[] = {
        {nullptr, std::nullopt, false},
        {"", std::nullopt, false},
        {"1", 1u, false},
        {"1500", 1500u, false},
        {"0500", 500u, false},
        {"2147483647", 2147483647u, false},
        {"abc", std::nullopt, true},
        {"-5", std::nullopt, true},
        {"0", std::nullopt, true},
        {"000", std::nullopt, true},
        {"1.5e3", std::nullopt, true},
        {"1500ms", std::nullopt, true},
        {" 1500", std::nullopt, true},
        {"+1500", std::nullopt, true},
        {"2147483648", std::nullopt, true},
        {"4294967297", std::nullopt, true},
        {"99999999999999999999", std::nullopt, true},
    };
    for (const SettingCase& test : cases) {
        SCOPED_TRACE(test.value ? test.value : "(unset)");
        if (test.value)
            setenv("VN_EXIT_AFTER_MS", test.value, 1);
        else
            unsetenv("VN_EXIT_AFTER_MS");
        const plat::ExitAfterSetting setting = plat::exitAfterSetting();
        EXPECT_EQ(setting.milliseconds, test.milliseconds);
        EXPECT_EQ(plat::exitAfterMilliseconds(), test.milliseconds);
        const std::string refusal = test.refused ? std::string("VN_EXIT_AFTER_MS=\"") + test.value
                + "\" is not a whole number of milliseconds from 1 to 2147483647"
                                                 : std::string();
        EXPECT_EQ(setting.refusal, refusal);
    }
    unsetenv("VN_EXIT_AFTER_MS");
}

} // namespace
