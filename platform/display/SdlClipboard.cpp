#include "platform/display/SdlClipboard.h"

#include <SDL2/SDL.h>

namespace plat {

void SdlClipboard::setText(const std::string& utf8) { SDL_SetClipboardText(utf8.c_str()); }

void SdlClipboard::empty() { SDL_SetClipboardText(""); }

std::optional<std::string> SdlClipboard::text()
{
    if (!SDL_HasClipboardText())
        return std::nullopt;
    char* utf8 = SDL_GetClipboardText();
    std::string text = utf8 ? utf8 : "";
    SDL_free(utf8);
    return text;
}

bool SdlClipboard::hasText() { return SDL_HasClipboardText() == SDL_TRUE; }

} // namespace plat
