// What the keys of the X server's keyboard meant at each moment. A program that types a
// character no key has (xdotool does, and input tools like it) maps a spare key to it, presses
// the key and maps it back, over and over; the key's meaning has changed again by the time a
// busy program reads the press. A thread of its own, with its own connection, answers every
// change notice of the keyboard map at once with a copy of the changed keys' symbols, stamped
// with the server's time of the change; a press (which carries the server's time too) is then
// read with the symbols its key had when it was pressed. Where the server records for the
// program (X11KeyRecording.h), the changes and presses come in the server's own order with the
// changes' symbols, and a press's meaning is exact however late the notices are read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

class X11KeymapHistory {
public:
    // Null when no connection to the X server of DISPLAY can be made or it has no keyboard
    // extension (whose change notices carry the time).
    static std::unique_ptr<X11KeymapHistory> open();
    ~X11KeymapHistory();
    X11KeymapHistory(const X11KeymapHistory&) = delete;
    X11KeymapHistory& operator=(const X11KeymapHistory&) = delete;

    // The key symbols of a key code (as the core keyboard map lists them: group 1 levels 1 and
    // 2, group 2 levels 1 and 2, then the further levels) at a time of the server, and the
    // latest known; empty for a key code the keyboard does not have.
    std::vector<unsigned long> symbolsAt(uint8_t keyCode, unsigned long serverTime) const;
    std::vector<unsigned long> symbolsNow(uint8_t keyCode) const;
    // Where the server records for the program (X11KeyRecording.h): the symbols the key had at
    // its press of that time, exactly, waiting a moment for the record; nothing without it.
    std::optional<std::vector<unsigned long>> symbolsAtPress(uint8_t keyCode, unsigned long serverTime) const;
    // Whether the key's symbols changed since the keyboard's layout was loaded, or it has none
    // (a spare key, which such a tool maps).
    bool isRemapped(uint8_t keyCode) const;
    // Waits (a moment at most) until every change notice that the server sent before now is
    // taken: a press read right after its key was mapped finds that mapping.
    void catchUp() const;

private:
    struct Follower;
    explicit X11KeymapHistory(std::unique_ptr<Follower> follower);

    std::unique_ptr<Follower> m_follower;
};

} // namespace plat
