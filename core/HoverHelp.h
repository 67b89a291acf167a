// HoverHelp: the engine manager's hover help. The idle pass hands it the pointer (Vandrel's
// hover step, left out while the manager's mouse tracking is on): once the pointer has rested
// restMilliseconds on a window of the program, the hint finder gives the help text for that
// point and the control under it, and the hover-help window shows it near the pointer, on top
// of the page. While it shows, each pass asks again, so the help follows a text that changes
// under the pointer (an icon's regions) and goes when there is no text any more or it belongs
// to another window (the pointer went to another control or left, another page came). It also
// goes when a mouse button is pressed (and comes again only once the pointer moved and rested),
// while mouse tracking is on, when its window stops being the active one (hidden, minimised,
// another program's window or a box activated over it, Alt+Tab away: it comes again once the
// pointer rested on the window active again, moved or not) and when the manager shuts down. A pass with the pointer where it
// was and no help shown costs a look at the pointer; a rest being timed, one timer.
#pragma once

#include "core/Str.h"
#include "platform/gui/controls/HoverHelpWindow.h"

#include <cstdint>
#include <functional>

namespace vn {

class HoverHelp {
public:
    // The help text at a screen point, for the control under it (none when there is none);
    // answers whether there is one, and `window` where it belongs.
    using HintFinder = std::function<bool(plat::WindowHandle control, plat::Point screen, Str& text,
                                          plat::WindowHandle& window)>;
    // The rest before the help shows: the desktop's usual half second.
    static constexpr uint32_t restMilliseconds = 500;

    HoverHelp();
    ~HoverHelp();
    HoverHelp(const HoverHelp&) = delete;
    HoverHelp& operator=(const HoverHelp&) = delete;

    // Without a finder the hover help shows nothing. The pointer counts as resting where it is.
    void setHintFinder(HintFinder finder);
    // The hover step of an idle pass.
    void onIdle();
    // Hides the help; it comes again once the pointer moved and rested.
    void hide();
    // The pointer counts as arriving now where it is: the help there shows after a rest.
    void restart();
    // Hides the help and lets its window and timer go.
    void close();

    bool isShown() const { return m_window.isShown(); }
    // The hover-help window; none before the help first showed.
    plat::WindowHandle window() const { return m_window.handle(); }
    const Str& text() const { return m_text; }

private:
    // The finder's answer at the pointer: false for none or an empty text.
    bool ask(Str& text, plat::WindowHandle& window);
    // A shown help follows the finder's answer, or goes.
    void follow();
    void startRest();
    void stopRest();
    // Takes the pointer's place and the presses as seen now.
    void look();

    HintFinder m_finder;
    plat::HoverHelpWindow m_window;
    Str m_text;
    plat::WindowHandle m_shownFor;   // where the shown help belongs
    plat::Point m_pointer;
    uint64_t m_presses = 0;
    uint64_t m_moves = 0;
    bool m_resting = false;
    bool m_held = false; // the last pass found help not allowed (the window minimised, left, under a box)
    uint32_t m_restStart = 0;
    uintptr_t m_timer = 0;
};

} // namespace vn
