// The desktop's clipboard as SDL has it, for the window systems other than X (where
// X11Clipboard.h serves texts of any size).
#pragma once

#include "platform/gui/Clipboard.h"

namespace plat {

class SdlClipboard final : public DesktopClipboard {
public:
    void setText(const std::string& utf8) override;
    void empty() override;
    std::optional<std::string> text() override;
    bool hasText() override;
};

} // namespace plat
