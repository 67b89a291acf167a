// The keyboard's map changes and key presses, in the order the X server took them, for a
// program that must know what a key meant at its press while another client (a typing tool)
// maps a spare key for one character and maps it back a moment later. Change notices only say
// that keys changed: their symbols read after the notice may already be those of the next
// change when the server is busy. The server's record extension gives each change request with
// its symbols and each key press in one ordered stream, on a connection and a thread of their
// own; there is then no race to lose.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plat {

class X11KeyRecording {
public:
    // A client's change of keys first .. first + count - 1, perKey symbols each.
    using Change = std::function<void(int first, int count, int perKey, std::vector<unsigned long> symbols)>;
    // A key press: its key code and server time.
    using Press = std::function<void(uint8_t keyCode, unsigned long time)>;

    // Null when the server has no record extension or refuses the recording. The calls come on
    // the recording's thread, in the server's order.
    static std::unique_ptr<X11KeyRecording> start(Change change, Press press);
    ~X11KeyRecording();
    X11KeyRecording(const X11KeyRecording&) = delete;
    X11KeyRecording& operator=(const X11KeyRecording&) = delete;

private:
    struct State;
    explicit X11KeyRecording(std::unique_ptr<State> state);

    std::unique_ptr<State> m_state;
};

} // namespace plat
