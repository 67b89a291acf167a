#include "platform/display/SdlKeyboard.h"

#include "platform/display/SdlDisplay.h"
#include "platform/gui/Input.h"
#include "platform/sys/CodePage.h"

#include <SDL2/SDL.h>

#include <vector>

namespace plat {

void typeWindowSystemText(const char* utf8)
{
    if (!utf8)
        return;
    for (char c : ansiFromUtf8(utf8))
        injectCharacter(uint8_t(c));
}

void takeWindowSystemKeys(WindowHandle window)
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    std::vector<HeldKey> held;
    for (int code = 0; keys && code < count; ++code) {
        HeldKey key;
        if (keys[code] && SdlDisplay::translateKey(code, key.virtualKey, key.scan))
            held.push_back(key);
    }
    takeKeyStates(window, held);
}

} // namespace plat
