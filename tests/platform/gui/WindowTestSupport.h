// Shared by the window, message, input, paint and display tests: a headless display, the test
// clock, and windows whose procedure records every message before an optional handler runs.
#pragma once

#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace plat::testing {

struct LoggedMessage {
    WindowHandle window;
    MessageId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

class MessageLog {
public:
    void add(const LoggedMessage& m) { m_entries.push_back(m); }
    const std::vector<LoggedMessage>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    // The messages of one window (all windows for no window), in order, without the noise of
    // activation, focus and cursor messages unless asked for.
    std::vector<MessageId> messages(WindowHandle window = {}, bool all = false) const
    {
        std::vector<MessageId> out;
        for (auto& e : m_entries) {
            bool noise = e.message == wm::activate || e.message == wm::setFocus || e.message == wm::killFocus ||
                         e.message == wm::setCursor || e.message == wm::nonClientPaint ||
                         e.message == wm::eraseBackground || e.message == wm::windowPositionChanged;
            if ((!window || e.window == window) && (all || !noise))
                out.push_back(e.message);
        }
        return out;
    }
    size_t count(MessageId message, WindowHandle window = {}) const
    {
        size_t n = 0;
        for (auto& e : m_entries)
            n += e.message == message && (!window || e.window == window);
        return n;
    }
    const LoggedMessage* last(MessageId message) const
    {
        for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }

private:
    std::vector<LoggedMessage> m_entries;
};

// Answer a value to stop default processing, nothing to let it run.
using Handler = std::function<std::optional<LResult>(WindowHandle, MessageId, WParam, LParam)>;

inline WindowHandle makeWindow(MessageLog* log, uint32_t style, Rect rect, WindowHandle parent = {},
                               Handler handler = {}, std::string className = "Window", uint32_t exStyle = 0,
                               int32_t id = 0)
{
    CreateParams params;
    params.className = className;
    params.style = style;
    params.exStyle = exStyle;
    params.rect = rect;
    params.parent = parent;
    params.id = id;
    params.procedure = [log, handler](WindowHandle w, MessageId m, WParam wp, LParam lp) -> LResult {
        if (log)
            log->add({w, m, wp, lp});
        if (handler)
            if (auto answer = handler(w, m, wp, lp))
                return *answer;
        return defaultWindowProcedure(w, m, wp, lp);
    };
    return createWindow(params);
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
        TestClock::enable(100000);
    }
    void TearDown() override
    {
        releaseCapture();
        for (auto w : topLevelWindows())
            destroyWindow(w);
        Message m;
        while (peekMessage(m, PeekMode::Remove)) {
        }
        for (auto key : {vk::shift, vk::control, vk::menu})
            if (asyncKeyState(key) < 0)
                injectKey(key, Press::Up);
        loop.pump();
        TestClock::disable();
    }
    void pump() { loop.pumpUntilIdle(); }

    MessageLog log;
    MessageLoop loop;
};

} // namespace plat::testing
