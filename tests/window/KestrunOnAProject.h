// kestrun playing one of the tests' projects on the test's screen, under a window manager
// (openbox) where the test starts one: the program starts, its page is found and has the
// keyboard; at the test's end the program is ended by SIGTERM and expected to end.
#pragma once

#include "WindowManager.h"
#include "WindowTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace window_test {

class KestrunOnAProject : public OnXServerWithSetting {
protected:
    void TearDown() override;

    // Starts the window manager on the test's screen.
    void startAWindowManager();

    // Starts kestrun on the tests' project and waits for its page, a new window for which
    // `isPage` holds ("Player Window" by default), to take the keyboard.
    void start(const std::string& project, const std::function<bool(const ShownWindow&)>& isPage = {});
    // The same on the project file at `path`.
    void startOn(const std::string& path, const std::function<bool(const ShownWindow&)>& isPage = {});

    // A place of the page on the screen; the root point at its middle; a point of the page.
    plat::Rect onScreen(const plat::Rect& place) const { return place.offset(m_page->rect.left, m_page->rect.top); }
    plat::Point onPage(plat::Point at) const { return {m_page->rect.left + at.x, m_page->rect.top + at.y}; }
    plat::Point middleOf(const plat::Rect& place) const
    {
        return onPage({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    }

    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<WindowedProgram> m_program;
    std::optional<ShownWindow> m_page;
};

} // namespace window_test
