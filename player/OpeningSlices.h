// A page's opening in slices. Making thousands of controls takes seconds; run whole, it would keep
// the user-interface thread from everything else meanwhile: the exit time, a quit signal and a
// close of the window would wait for the whole opening. So a long opening runs as the engine's
// hand-off delivers: once it has run for `quick` (a small page's whole opening, also on a loaded
// machine), and then each time a slice (HandOff::slice) has gone, the messages waiting are
// handled (timers, the exit time among them, paints, quit requests), and the making goes on
// unless the program is ending. A quick opening is whole, as one step of the start: the page is
// entered and its script runs even when the program's end came meanwhile (that end comes next).
//
// While the messages are handled the player's top-level window is held disabled, as a modal box
// holds it: a close of that window is then a quit request, and no input reaches a page that is
// half made. No idle pass runs in a turn: queued commands, deliveries and the link stages wait
// for the loop, so nothing plays on the page before it is whole.
#pragma once

#include "platform/gui/WindowHandle.h"

#include <chrono>
#include <cstddef>

namespace vn {

class OpeningSlices {
public:
    // How long an opening runs whole before its first turn.
    static constexpr std::chrono::milliseconds quick{250};
    // Controls of a page whose own opening is long on any machine (about `quick` or more).
    static constexpr size_t manyPieces = 2000;

    // `window`: the player's window (none: no window is held); `pieces`: how many controls the
    // opening makes.
    OpeningSlices(plat::WindowHandle window, size_t pieces);
    // Gives the window back its input when a turn held it.
    ~OpeningSlices();
    OpeningSlices(const OpeningSlices&) = delete;
    OpeningSlices& operator=(const OpeningSlices&) = delete;

    // Called before each piece of the opening: once the opening has run for `quick` (a large
    // one sooner by what its document spent before, countSpentBefore), and then at each slice's
    // end, the loop's other work has its turn. Once the opening is long: false, and false from
    // then on, when the program is ending (a quit request, a quit message taken meanwhile, which
    // is posted again for the loops around); at any turn, false when the player's window is
    // gone: the opening stops there.
    bool goOn();
    // Whether goOn answered false.
    bool stopped() const { return m_stopped; }
    // Whether a long opening may still be entered: false once the program is ending (its exit
    // time come, a quit request), which stops it (a quick one is whole whatever came).
    bool mayEnter()
    {
        if (m_long && !m_stopped && ending())
            stop();
        return !m_stopped;
    }
    // True while a turn handles the messages on the calling thread: what would start another
    // page's opening (a page move) waits for this one's end.
    static bool turning();
    // What a document's opening spent before its first page's controls (reading the document,
    // making its pages' objects): the next opening on this thread of `manyPieces` or more takes
    // its first turn that much sooner, so a large document shows its window at once. Smaller
    // pages take none of it: their openings are whole before the window shows, as the keyboard
    // wants (a control takes the keys a person types as soon as the window has them). The opening
    // is long (the program's end stops it) only once it has run for `quick` itself.
    static void countSpentBefore(std::chrono::steady_clock::duration spent);

private:
    // The program is due to end: a quit request, or its exit time come.
    static bool ending();
    bool stop();
    // Handles the messages waiting; true when a quit message was among them (posted again).
    bool takeTurn();

    plat::WindowHandle m_window;
    size_t m_pieces;
    plat::WindowHandle m_held;        // the top-level window a turn disabled, until the end
    bool m_stopped = false;
    bool m_long = false;              // past `quick`: the program's end stops the opening
    std::chrono::steady_clock::time_point m_quickEnd;
    std::chrono::steady_clock::time_point m_sliceEnd;
};

} // namespace vn
