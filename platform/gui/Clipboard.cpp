#include "platform/gui/Clipboard.h"

#include "platform/gui/Display.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/LineBreaks.h"

#include <SDL.h>

#include <mutex>

namespace plat {

namespace {

std::mutex s_mutex;
std::optional<std::string> s_text;

bool desktopClipboard()
{
    DisplayBackend* backend = activeDisplay();
    return backend && backend->name() == "sdl";
}

} // namespace

void setClipboardText(std::string_view text)
{
    {
        std::lock_guard lock(s_mutex);
        s_text = std::string(text);
    }
    if (desktopClipboard())
        SDL_SetClipboardText(utf8FromAnsi(withLfLineBreaks(text)).c_str());
}

std::optional<std::string> clipboardText()
{
    if (desktopClipboard() && SDL_HasClipboardText()) {
        char* utf8 = SDL_GetClipboardText();
        std::string text = utf8 ? withCrLfLineBreaks(ansiFromUtf8(utf8)) : std::string();
        SDL_free(utf8);
        return text;
    }
    std::lock_guard lock(s_mutex);
    return s_text;
}

bool clipboardHasText()
{
    if (desktopClipboard())
        return SDL_HasClipboardText() == SDL_TRUE;
    std::lock_guard lock(s_mutex);
    return s_text.has_value();
}

void emptyClipboard()
{
    {
        std::lock_guard lock(s_mutex);
        s_text.reset();
    }
    if (desktopClipboard())
        SDL_SetClipboardText("");
}

} // namespace plat
