#include "platform/display/SdlKeyboard.h"

#include "platform/display/SdlDisplay.h"
#include "platform/display/X11KeymapHistory.h"
#include "platform/sys/CodePage.h"

#include <SDL2/SDL.h>
#ifdef VN_WITH_X11
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <vector>

namespace plat {

namespace {

void typeText(const std::string& utf8)
{
    for (char c : ansiFromUtf8(utf8))
        injectCharacter(uint8_t(c));
}

// The key of a punctuation character that the keys of a US keyboard's letters type in other
// layouts (the comma of the French layout lies where M lies on a US keyboard).
uint8_t punctuationKey(int character)
{
    switch (character) {
    case ',': return vk::comma;
    case '.': return vk::period;
    case ';': return vk::semicolon;
    case '/': return vk::slash;
    case '-': return vk::minus;
    case '=': return vk::plus;
    case '[': return vk::leftBracket;
    case ']': return vk::rightBracket;
    case '\'': return vk::quote;
    case '`': return vk::backQuote;
    case '\\': return vk::backslash;
    default: return 0;
    }
}

#ifdef VN_WITH_X11
// The symbol a press typed, from its key's symbols (as the core keyboard map lists them) and
// the modifiers and group of the press: Shift takes the second level, the third-level shift
// (AltGr) the third and fourth; a key with one symbol for both levels types its capital with
// Shift or Caps Lock.
unsigned long pressedSymbol(const std::vector<unsigned long>& symbols, unsigned int state)
{
    const auto at = [&](size_t index) { return index < symbols.size() ? KeySym(symbols[index]) : KeySym(NoSymbol); };
    const size_t group = ((state >> 13) & 3) != 0 ? 1 : 0;
    const bool shift = (state & ShiftMask) != 0;
    const size_t first = (state & Mod5Mask) ? 4 + 2 * group : 2 * group;
    if (KeySym exact = at(first + (shift ? 1 : 0)); exact != NoSymbol)
        return exact;
    KeySym base = at(first);
    if (base == NoSymbol)
        base = at(2 * group) != NoSymbol ? at(2 * group) : at(0);
    KeySym lower = base, upper = base;
    XConvertCase(base, &lower, &upper);
    return (shift != ((state & LockMask) != 0)) ? upper : lower;
}

// The text of a symbol that types a character: Latin-1 symbols are their characters, and
// symbols 0x1000000 + a code point (which such tools map) that character.
std::optional<std::string> symbolText(unsigned long symbol)
{
    char32_t character;
    if ((symbol >= 0x20 && symbol <= 0x7E) || (symbol >= 0xA0 && symbol <= 0xFF))
        character = char32_t(symbol);
    else if ((symbol & 0xFF000000UL) == 0x01000000UL && (symbol & 0xFFFFFF) >= 0x20)
        character = char32_t(symbol & 0xFFFFFF);
    else
        return std::nullopt;
    std::string text;
    appendUtf8(text, character);
    return text;
}
#endif

} // namespace

uint8_t layoutVirtualKey(uint8_t placeKey, int layoutKey)
{
    if (layoutKey >= 'a' && layoutKey <= 'z')
        return uint8_t(vk::letterA + (layoutKey - 'a'));
    const bool letterPlace = placeKey >= vk::letterA && placeKey < vk::letterA + 26;
    if (letterPlace) {
        if (uint8_t punctuation = punctuationKey(layoutKey))
            return punctuation;
    }
    return placeKey;
}

SdlKeyboard::SdlKeyboard()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0)
        m_keymap = X11KeymapHistory::open();
    if (m_keymap)
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

SdlKeyboard::~SdlKeyboard() = default;

void SdlKeyboard::typePressText()
{
    if (m_pressText && !m_pressTextTyped)
        typeText(*m_pressText);
    m_pressTextTyped = true;
}

void SdlKeyboard::takeNativeEvent(const SDL_SysWMmsg& message)
{
    // SDL's events of the press before have all come.
    typePressText();
    m_pressText.reset();
#ifdef VN_WITH_X11
    if (!m_keymap || message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != KeyPress)
        return;
    const XKeyEvent& press = message.msg.x11.event.xkey;
    const auto code = uint8_t(press.keycode);
    // Only keys that change meaning can have changed it since the press.
    if (!m_keymap->isRemapped(code))
        return;
    // Recorded, the key's meaning at the press is exact: it is typed as that, whatever SDL read.
    // Else from the change notices, where they tell it apart from the meaning now.
    std::vector<unsigned long> then;
    if (std::optional<std::vector<unsigned long>> recorded = m_keymap->symbolsAtPress(code, press.time)) {
        then = std::move(*recorded);
    } else {
        m_keymap->catchUp();
        then = m_keymap->symbolsAt(code, press.time);
        if (then == m_keymap->symbolsNow(code))
            return;
    }
    if (std::optional<std::string> text = symbolText(pressedSymbol(then, press.state))) {
        m_pressText = std::move(text);
        m_pressTextTyped = false;
    }
#else
    (void)message;
#endif
}

void SdlKeyboard::takeKey(const SDL_KeyboardEvent& event)
{
    const int code = event.keysym.scancode;
    if (code <= SDL_SCANCODE_UNKNOWN || code >= int(m_downAs.size()))
        return;
    uint8_t key;
    ScanCode scan;
    if (!SdlDisplay::translateKey(code, event.keysym.sym, key, scan))
        return;
    if (event.type == SDL_KEYDOWN) {
        m_downAs[size_t(code)] = key;
        injectKey(key, Press::Down, scan);
    } else {
        key = m_downAs[size_t(code)] ? m_downAs[size_t(code)] : key;
        m_downAs[size_t(code)] = 0;
        injectKey(key, Press::Up, scan);
    }
}

void SdlKeyboard::takeText(const char* utf8)
{
    // The press under way typed what its key meant when pressed, in place of SDL's reading.
    if (m_pressText) {
        typePressText();
        return;
    }
    if (utf8)
        typeText(utf8);
}

void SdlKeyboard::endOfEvents()
{
    typePressText();
    m_pressText.reset();
}

void SdlKeyboard::takeWindowSystemKeys(WindowHandle window)
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    std::vector<HeldKey> held;
    std::array<uint8_t, 512> downAs{};
    for (int code = 0; keys && code < count && code < int(downAs.size()); ++code) {
        HeldKey key;
        if (!keys[code] || !SdlDisplay::translateKey(code, SDL_GetKeyFromScancode(SDL_Scancode(code)), key.virtualKey,
                                                     key.scan))
            continue;
        if (m_downAs[size_t(code)])
            key.virtualKey = m_downAs[size_t(code)];
        downAs[size_t(code)] = key.virtualKey;
        held.push_back(key);
    }
    // Every key not held is up.
    m_downAs = downAs;
    takeKeyStates(window, held);
}

} // namespace plat
