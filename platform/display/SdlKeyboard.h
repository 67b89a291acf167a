// The SDL backend's keyboard beyond the keys' places: letters as the user's keyboard layout
// names them (a shortcut is Control with the key that types its letter), the text the window
// system types under that layout, read as the keyboard's map was when each key was pressed, and
// the keys it holds when one of our windows leaves or regains the keyboard.
#pragma once

#include "platform/gui/Input.h"
#include "platform/gui/WindowHandle.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

struct SDL_KeyboardEvent;
struct SDL_SysWMmsg;

namespace plat {

class X11KeymapHistory;

// The virtual key of a key by the user's layout: `layoutKey` is what the layout gives the key
// (an SDL key code, for a key that types a character the character without Shift). A key that
// types a Latin letter is that letter's key wherever it lies; a key that lies where a US
// keyboard has a letter and types punctuation is that punctuation's key; every other key keeps
// the key of its place (`placeKey`; digits, punctuation and the letters of non-Latin layouts).
uint8_t layoutVirtualKey(uint8_t placeKey, int layoutKey);

class SdlKeyboard {
public:
    // Follows the changes of the keyboard's map when SDL drives X (SDL is started).
    SdlKeyboard();
    ~SdlKeyboard();
    SdlKeyboard(const SdlKeyboard&) = delete;
    SdlKeyboard& operator=(const SdlKeyboard&) = delete;

    // Whether the window system's own events are wanted (SDL_SYSWMEVENT): they tell the time
    // and key of each press before SDL's key and text events made of it.
    bool wantsNativeEvents() const { return m_keymap != nullptr; }
    void takeNativeEvent(const SDL_SysWMmsg& message);
    // SDL's key and text events: the key as a virtual key; text (UTF-8) as typed characters of
    // the focus window, in Windows-1252 ('?' for a character the code page lacks).
    void takeKey(const SDL_KeyboardEvent& event);
    void takeText(const char* utf8);
    // The events of one poll are taken.
    void endOfEvents();
    // The keys SDL holds down now (it asks the window system as a window of ours gains the
    // keyboard, and lets every key go as one loses it) become the key states of the window's
    // thread.
    void takeWindowSystemKeys(WindowHandle window);

private:
    // What the key press under way typed as its key was when pressed, when the key's meaning
    // has changed since (SDL read it with the later meaning): typed in place of SDL's text.
    void typePressText();

    std::unique_ptr<X11KeymapHistory> m_keymap;
    std::optional<std::string> m_pressText;
    bool m_pressTextTyped = false;
    // The virtual key each key (by SDL scan code) went down as: its release is the same key,
    // whatever the layout says meanwhile.
    std::array<uint8_t, 512> m_downAs{};
};

} // namespace plat
