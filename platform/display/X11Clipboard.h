// The desktop's clipboard on X (the CLIPBOARD selection), for the SDL backend: a thread of its
// own with its own connection to the X server serves the program's copy to other programs while
// the program owns the selection, and asks the owner when the program pastes. Texts of any size
// cross both ways: a text larger than one request of the server goes in chunks (the INCR
// transfer of the X selection conventions), and a text that another program sends in chunks is
// gathered whole.
#pragma once

#include "platform/gui/Clipboard.h"

#include <memory>

namespace plat {

class X11Clipboard final : public DesktopClipboard {
public:
    // Null when no connection to the X server of DISPLAY can be made.
    static std::unique_ptr<X11Clipboard> open();
    ~X11Clipboard() override;

    void setText(const std::string& utf8) override;
    void empty() override;
    std::optional<std::string> text() override;
    bool hasText() override;

    // The largest piece of a text that goes to another program in one property change; a text
    // above it goes in pieces of that size.
    size_t chunkSize() const;

private:
    struct Connection;
    explicit X11Clipboard(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
};

} // namespace plat
