// One script error box at a time per handler: a handler run again and again (by a clock) that
// fails each time would otherwise open one more modal box at each run, each nested in the loop
// of the one before. While a handler's box is open, its later failures are only counted; when
// the box closes, the fatal log gets one line with their count.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace vn {

class HandlerErrorBoxes {
public:
    // Runs `showBox` (which returns when the box is answered) unless a box of that handler is
    // open already, in which case the failure is counted for it. The user-interface thread's
    // only; boxes of other handlers may open meanwhile, and nest.
    void show(const std::u16string& handler, const std::function<void()>& showBox);

    // The line logged when a handler's box closes after `count` more failures of that handler.
    static std::string untoldFailuresLine(const std::u16string& handler, int count);

private:
    std::unordered_map<std::u16string, int> m_untold;   // the handlers whose box is open: failures since
};

} // namespace vn
