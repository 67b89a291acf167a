// vnnet on a pipe (VnnetOnAPipe) under a window manager (openbox) on the test's screen: the
// manager starts before the program, and a page that was started is closed at the test's end,
// vnnet expected to end with status 0.
#pragma once

#include "VnnetOnAPipe.h"
#include "WindowManager.h"

#include <memory>
#include <string>

namespace window_test {

class VnnetUnderAWindowManager : public VnnetOnAPipe {
protected:
    // Starts the manager, then vnnet on page() when it gives a script.
    void SetUp() override;
    void TearDown() override;

    // The script started at SetUp; none by default (the test starts its own).
    virtual std::string page() const { return {}; }

    std::unique_ptr<WindowManager> m_manager;
};

} // namespace window_test
