// The program kestrun: plays the one Tesk project named on its command line in a frame window
// through the player control. Everything inside the project happens in the control.
#pragma once

#include "host/CPlayerFrame.h"
#include "platform/gui/Application.h"

#include <memory>
#include <string>

namespace vn {

class CPlayerHostApp : public plat::Application {
public:
    // The caption of the program's message boxes.
    static constexpr const char* applicationName = "Kestrun";

    // Creates the frame and its player control, opens the project and shows the frame (at the
    // first turn of an opening that lasts, the opening going on behind it). An
    // empty command line, or a player control that cannot be created, is reported in a
    // message box and ends the program; a project that the player cannot open is reported on
    // standard error ("kestrun: cannot open PROJECT: REASON") and ends it with no window left.
    bool initInstance() override;
    // Closes the project (its window, the player control and its scripts); 1 when the program
    // ended without starting, otherwise the message loop's code.
    int32_t exitInstance() override;

    // The command line without the white space before and after it (possibly empty). It is not
    // split and its quotes stay.
    std::string getProjectPath() const;

    CPlayerFrame* frame() const { return m_frame.get(); }

private:
    // Shows the frame while the project's opening takes its turn (the first of a long opening).
    void showWhileOpening();

    std::unique_ptr<CPlayerFrame> m_frame;
    bool m_started = false;
};

} // namespace vn
