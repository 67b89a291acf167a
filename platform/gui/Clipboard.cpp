#include "platform/gui/Clipboard.h"

#include "platform/gui/Display.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/LineBreaks.h"

#include <mutex>

namespace plat {

namespace {

std::mutex s_mutex;
std::optional<std::string> s_text;

DesktopClipboard* desktopClipboard()
{
    DisplayBackend* backend = activeDisplay();
    return backend ? backend->desktopClipboard() : nullptr;
}

} // namespace

void setClipboardText(std::string_view text)
{
    {
        std::lock_guard lock(s_mutex);
        s_text = std::string(text);
    }
    if (DesktopClipboard* desktop = desktopClipboard())
        desktop->setText(utf8FromAnsi(withLfLineBreaks(text)));
}

std::optional<std::string> clipboardText()
{
    if (DesktopClipboard* desktop = desktopClipboard()) {
        std::optional<std::string> utf8 = desktop->text();
        if (!utf8)
            return std::nullopt;
        return withCrLfLineBreaks(ansiFromUtf8(*utf8));
    }
    std::lock_guard lock(s_mutex);
    return s_text;
}

bool clipboardHasText()
{
    if (DesktopClipboard* desktop = desktopClipboard())
        return desktop->hasText();
    std::lock_guard lock(s_mutex);
    return s_text.has_value();
}

void emptyClipboard()
{
    {
        std::lock_guard lock(s_mutex);
        s_text.reset();
    }
    if (DesktopClipboard* desktop = desktopClipboard())
        desktop->empty();
}

} // namespace plat
