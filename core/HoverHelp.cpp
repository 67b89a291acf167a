#include "core/HoverHelp.h"

#include "core/Vandrel.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"
#include "platform/sys/ErrorBoundary.h"

#include <utility>

namespace vn {

namespace {

// The control (a window with a view) that holds the window under the point; none when none.
plat::WindowHandle controlAt(plat::Point screen)
{
    Vandrel* manager = getVandrel();
    for (plat::WindowHandle window = plat::windowFromPoint(screen); window; window = plat::parentOf(window))
        if (manager->findViewOfWindow(window))
            return window;
    return plat::WindowHandle();
}

// Whether help may show over the window: its top-level window is shown and active. A window
// minimised, hidden, left for another program (Alt+Tab, another program's window activated
// over it) or held under a box of ours shows none.
bool showsHelp(plat::WindowHandle window)
{
    const plat::WindowHandle top = plat::topLevelOf(window);
    return top && top == plat::activeWindow() && plat::isWindowVisible(top);
}

} // namespace

HoverHelp::HoverHelp() { look(); }

HoverHelp::~HoverHelp() { close(); }

void HoverHelp::setHintFinder(HintFinder finder)
{
    m_finder = std::move(finder);
    hide();
}

void HoverHelp::look()
{
    m_pointer = plat::cursorPosition();
    m_presses = plat::mouseButtonPresses();
    m_moves = plat::pointerMoves();
}

void HoverHelp::onIdle()
{
    if (!m_finder)
        return;
    const uint64_t pressed = m_presses;
    const uint64_t moves = m_moves;
    look();
    if (m_presses != pressed) {
        hide();
        return;
    }
    // No help while the window under the pointer is not the active one: what shows goes, and
    // none comes until the pointer moves and rests there again once it is.
    if (!showsHelp(plat::windowFromPoint(m_pointer)) || (isShown() && !showsHelp(m_shownFor))) {
        if (isShown() || m_resting)
            hide();
        m_held = true;
        return;
    }
    // Away and back between two passes is a move too: the rest starts again. So is the window
    // coming back (restored, made active again) under the pointer, which may have moved onto
    // the control meanwhile: the first rest there shows its help.
    const bool cameBack = std::exchange(m_held, false);
    const bool moved = m_moves != moves || cameBack;
    if (isShown()) {
        follow();
        if (isShown())
            return;
    }
    if (moved)
        startRest();
    else if (m_resting && plat::tickCount() - m_restStart >= restMilliseconds) {
        stopRest();
        Str text;
        plat::WindowHandle window;
        if (ask(text, window) && m_window.show(text.c_str(), m_pointer, window)) {
            m_text = text;
            m_shownFor = window;
        }
    }
}

bool HoverHelp::ask(Str& text, plat::WindowHandle& window)
{
    window = plat::WindowHandle();
    const bool found = plat::swallowFailure(false, [&] { return m_finder(controlAt(m_pointer), m_pointer, text, window); });
    if (!window)
        window = plat::windowFromPoint(m_pointer);
    return found && text.c_str()[0] != '\0' && window && showsHelp(window);
}

void HoverHelp::follow()
{
    Str text;
    plat::WindowHandle window;
    if (!ask(text, window) || window != m_shownFor) {
        m_window.hide();
        return;
    }
    if (!(text == m_text) && m_window.show(text.c_str(), m_pointer, window))
        m_text = text;
}

void HoverHelp::startRest()
{
    stopRest();
    // Only a window of the program shows help; the pointer elsewhere waits for nothing.
    if (!plat::windowFromPoint(m_pointer))
        return;
    m_resting = true;
    m_restStart = plat::tickCount();
    // The timer's message wakes the message loop when the rest is over: its idle pass follows.
    m_timer = plat::setTimer(plat::WindowHandle(), 0, restMilliseconds,
                             [](plat::WindowHandle, uintptr_t id, uint32_t) { plat::killTimer(plat::WindowHandle(), id); });
}

void HoverHelp::stopRest()
{
    m_resting = false;
    if (m_timer)
        plat::killTimer(plat::WindowHandle(), std::exchange(m_timer, 0));
}

void HoverHelp::hide()
{
    stopRest();
    m_window.hide();
    look();
}

void HoverHelp::restart()
{
    hide();
    startRest();
}

void HoverHelp::close()
{
    stopRest();
    m_window.destroy();
}

} // namespace vn
