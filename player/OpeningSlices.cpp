#include "player/OpeningSlices.h"

#include "core/HandOff.h"
#include "platform/gui/Display.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Window.h"
#include "platform/sys/EndingWaits.h"

#include <algorithm>
#include <utility>

namespace vn {

namespace {
thread_local int t_turns = 0;
thread_local std::chrono::steady_clock::duration t_spentBefore{};

// The spent time noted for the next opening, taken once.
std::chrono::steady_clock::duration takeSpentBefore()
{
    return std::exchange(t_spentBefore, std::chrono::steady_clock::duration{});
}
} // namespace

bool OpeningSlices::turning() { return t_turns > 0; }

void OpeningSlices::countSpentBefore(std::chrono::steady_clock::duration spent)
{
    t_spentBefore = std::max(spent, std::chrono::steady_clock::duration{});
}

OpeningSlices::OpeningSlices(plat::WindowHandle window, size_t pieces)
    : m_window(window)
    , m_pieces(pieces)
    , m_quickEnd(std::chrono::steady_clock::now() + quick)
    , m_sliceEnd(m_quickEnd)
{
}

OpeningSlices::~OpeningSlices()
{
    if (m_held && plat::isWindow(m_held))
        plat::enableWindow(m_held, true);
}

bool OpeningSlices::stop()
{
    m_stopped = true;
    return false;
}

bool OpeningSlices::ending()
{
    // The exit time ends the waits the moment it comes (ExitDeadline.h), before its timer's
    // message is taken.
    return plat::quitRequested() || plat::waitsEnded();
}

bool OpeningSlices::goOn()
{
    if (m_stopped || (m_long && ending()))
        return stop();
    // The first large opening takes what its document's opening spent before.
    if (m_pieces >= manyPieces && t_spentBefore.count() != 0)
        m_sliceEnd -= std::min<std::chrono::steady_clock::duration>(takeSpentBefore(), quick);
    const auto now = std::chrono::steady_clock::now();
    if (now < m_sliceEnd)
        return true;
    // Long once it has run for `quick` itself: an earlier turn (what came before it was long)
    // shows the window, but the program's end does not stop a small page's opening.
    m_long = m_long || now >= m_quickEnd;
    const bool quitTaken = takeTurn();
    if ((m_window && !plat::isWindow(m_window)) || (m_long && (quitTaken || ending())))
        return stop();
    m_sliceEnd = std::chrono::steady_clock::now() + HandOff::slice;
    return true;
}

bool OpeningSlices::takeTurn()
{
    // The window is held from the first turn to the opening's end (a window disabled before,
    // by a box that opened the page, is left as it was).
    if (!m_held && m_window) {
        const plat::WindowHandle top = plat::topLevelOf(m_window);
        if (top && plat::isWindowEnabled(top)) {
            plat::enableWindow(top, false);
            m_held = top;
        }
    }
    plat::MessageLoop loop;
    struct Turn {
        Turn() { ++t_turns; }
        ~Turn() { --t_turns; }
    };
    {
        Turn turn;
        loop.pump();
    }
    if (plat::DisplayBackend* display = plat::activeDisplay())
        display->present();
    // The loops around this one end on the quit message the turn took.
    if (!loop.quitRequested())
        return false;
    plat::postQuitMessage(loop.exitCode());
    return true;
}

} // namespace vn
