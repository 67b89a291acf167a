// The clipboard, text only (Windows-1252 bytes, lines ending in CR LF). Within the process it
// is one shared text; while the SDL display is active it is the desktop's clipboard too, in
// UTF-8 with lines ending in LF, as Linux programs write them (each way converted here).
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

} // namespace plat
