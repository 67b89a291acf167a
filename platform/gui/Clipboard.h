// The clipboard, text only (Windows-1252 bytes, lines ending in CR LF). Within the process it
// is one shared text; where the display backend has the desktop's clipboard (the SDL display),
// it is that one, in UTF-8 with lines ending in LF, as Linux programs write them (each way
// converted here).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Replaces the clipboard's content.
void setClipboardText(std::string_view text);
// The text on the clipboard; none when it holds no text.
std::optional<std::string> clipboardText();
bool clipboardHasText();
void emptyClipboard();

// The clipboard that a window system shares among its programs, as a display backend has it
// (DisplayBackend::desktopClipboard): UTF-8 text.
class DesktopClipboard {
public:
    virtual ~DesktopClipboard() = default;
    // The clipboard holds that text (the program's copy).
    virtual void setText(const std::string& utf8) = 0;
    // The clipboard holds nothing: no text of the program's, nor another program's.
    virtual void empty() = 0;
    // The clipboard's text; none when it holds no text or its owner does not give it.
    virtual std::optional<std::string> text() = 0;
    virtual bool hasText() = 0;
};

} // namespace plat
