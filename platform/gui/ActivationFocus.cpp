#include "platform/gui/ActivationFocus.h"

#include "platform/gui/DialogCode.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/WindowStyles.h"
#include "platform/gui/Window.h"

#include <mutex>
#include <unordered_map>

namespace plat::detail {

namespace {

struct FocusMemory {
    std::mutex mutex;
    std::unordered_map<WindowHandle, WindowHandle> lastFocus; // top-level window -> its focus when left
};

FocusMemory& memory()
{
    static FocusMemory* s_memory = new FocusMemory;
    return *s_memory;
}

bool liesIn(WindowHandle top, WindowHandle window) { return window && (window == top || isChildOf(top, window)); }

} // namespace

void rememberFocusOf(WindowHandle top)
{
    WindowHandle focus = focusWindow();
    auto& m = memory();
    std::lock_guard lock(m.mutex);
    if (liesIn(top, focus))
        m.lastFocus[top] = focus;
    else
        m.lastFocus.erase(top);
}

void restoreFocusOf(WindowHandle top)
{
    if (liesIn(top, focusWindow()))
        return;
    WindowHandle remembered;
    {
        auto& m = memory();
        std::lock_guard lock(m.mutex);
        if (auto it = m.lastFocus.find(top); it != m.lastFocus.end()) {
            remembered = it->second;
            m.lastFocus.erase(it);
        }
    }
    if (remembered && remembered != top && liesIn(top, remembered) && isWindowVisible(remembered)) {
        setFocus(remembered);
        if (focusWindow() == remembered)
            return;
    }
    if (WindowHandle taker = firstKeyTaker(top)) {
        setFocus(taker);
        if (focusWindow() == taker)
            return;
    }
    setFocus(top);
}

WindowHandle firstKeyTaker(WindowHandle top)
{
    for (WindowHandle child : childrenOf(top)) {
        if (!(windowStyle(child) & ws::visible) || !isWindowEnabled(child))
            continue;
        if (sendMessage(child, wm::getDialogCode, 0, 0) & dlgc::wantChars)
            return child;
        if (WindowHandle inner = firstKeyTaker(child))
            return inner;
    }
    return {};
}

void forgetFocusOf(WindowHandle window)
{
    auto& m = memory();
    std::lock_guard lock(m.mutex);
    m.lastFocus.erase(window);
}

} // namespace plat::detail
