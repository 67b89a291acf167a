// A long seeded run of window calls with live, destroyed and made-up handles: nothing may
// crash, and the tree must stay consistent (every listed child is alive and names its parent).
#include "WindowTestSupport.h"

#include <random>

namespace plat::testing {
namespace {

using WindowStressTest = GuiTest;

void checkTree(WindowHandle window, int depth = 0)
{
    ASSERT_LT(depth, 64);
    for (auto child : childrenOf(window)) {
        ASSERT_TRUE(isWindow(child));
        ASSERT_EQ(parentOf(child), window);
        checkTree(child, depth + 1);
    }
}

TEST_F(WindowStressTest, RandomCallsKeepTheTreeConsistent)
{
    std::mt19937 random(20261213);
    std::vector<WindowHandle> known;
    auto pick = [&]() -> WindowHandle {
        if (known.empty() || random() % 8 == 0)
            return WindowHandle(uint32_t(random() % 0x20000));
        return known[random() % known.size()];
    };
    auto rect = [&] {
        int32_t x = int32_t(random() % 400) - 100, y = int32_t(random() % 400) - 100;
        int32_t w = int32_t(random() % 300) - 20, h = int32_t(random() % 300) - 20;
        if (random() % 20 == 0)
            return Rect{x, y, INT32_MAX, INT32_MAX}; // far too large
        return Rect{x, y, x + w, y + h};
    };
    for (int step = 0; step < 3000; ++step) {
        WindowHandle w = pick();
        switch (random() % 14) {
        case 0:
        case 1: {
            uint32_t style = (random() % 2 ? ws::visible : 0) | (random() % 2 ? ws::clipChildren : 0) |
                             (random() % 2 ? ws::clipSiblings : 0) | (random() % 3 ? 0 : ws::border);
            WindowHandle made = random() % 4 == 0 ? makeWindow(nullptr, ws::popup | style, rect())
                                                  : makeWindow(nullptr, ws::child | style, rect(), w);
            if (made)
                known.push_back(made);
            break;
        }
        case 2: destroyWindow(w); break;
        case 3: moveWindow(w, rect()); break;
        case 4: showWindow(w, random() % 2 ? sw::show : sw::hide); break;
        case 5: postMessage(w, wm::user + uint32_t(random() % 5)); break;
        case 6: sendMessage(w, wm::setRedraw, random() % 2, 0); break;
        case 7: {
            Rect r = rect();
            invalidateRect(w, random() % 2 ? &r : nullptr);
            break;
        }
        case 8: setWindowPosition(w, pick(), rect(), uint32_t(random() % 256)); break;
        case 9: setFocus(w); break;
        case 10: clickAt(w, {int32_t(random() % 50), int32_t(random() % 50)}); break;
        case 11: enableWindow(w, random() % 2); break;
        case 12: modifyStyle(w, ws::border, random() % 2 ? ws::thickFrame : 0, swp::frameChanged); break;
        case 13: pump(); break;
        }
        if (step % 100 == 0)
            for (auto top : topLevelWindows())
                checkTree(top);
    }
    pump();
    for (auto top : topLevelWindows())
        checkTree(top);
    size_t alive = 0;
    for (auto w : known)
        alive += isWindow(w);
    // The run did make and destroy windows, not only fail on bad handles.
    EXPECT_GT(known.size(), 200u);
    EXPECT_LT(alive, known.size());
    EXPECT_GT(alive, 0u);
}

} // namespace
} // namespace plat::testing
