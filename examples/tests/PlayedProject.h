// An example played in this process as kestrun plays it: kestrun's application object with the
// real player, the engine's servers registered into a registry of the test's own, the headless
// display and the test clock. The message boxes are answered (OK) and recorded; with
// `holdBoxes` each box stays open while the messages and idle passes run on, as a box's own
// modal loop runs them, so that a box that another one would open meanwhile shows up as one
// that opened over it.
#pragma once

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "ExampleSupport.h"

#include "control/PlugCompoCtrl.h"
#include "host/CPlayerHostApp.h"
#include "platform/gui/controls/Responder.h"
#include "player/PlayerCtrl.h"
#include "player/TeskObject.h"

#include <memory>
#include <string>
#include <vector>

namespace examples_test {

// A message box as the project showed it.
struct ShownBox {
    std::string line;   // "[message box] CAPTION | TEXT", as a headless play writes it
    int openBelow = 0;  // how many boxes were open below it when it opened
};

class PlayedProject : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts kestrun's application on the document (its path as kestrun's command line takes
    // it) and lets the first page settle; false when the application did not start.
    bool play(const std::string& documentPath);
    // Closes the window and ends the application: its exit codes must say it ended well.
    void finish();

    // Messages and idle passes until nothing more happens: page moves are posted, a page's
    // network is linked at an idle pass and its Starter's signal reaches the script at the next.
    static void settle();

    vn::CPlayerCtrl& player() const { return *m_player; }
    std::string pageName() const;
    // The named object of the current page; null when none.
    vn::TeskObject* objectNamed(const std::u16string& name) const;
    // The processor of the named PlugCompo object of the current page as a T; null when none.
    template <class T>
    T* processorOf(const std::u16string& name) const
    {
        vn::CPlugCompoCtrl* control = plugCompoOf(name);
        return control && control->view() ? dynamic_cast<T*>(control->view()->processor.get()) : nullptr;
    }
    // A click on the named object's window at a point of it (never taken as a double click),
    // and what follows it settled.
    void click(const std::u16string& name, plat::Point at);
    // Injects a text into the named object's control, as a script would.
    void injectText(const std::u16string& name, const std::u16string& text);

    // The boxes shown since the last call, their lines only or in full.
    std::vector<std::string> takeBoxes();
    std::vector<ShownBox> takeShownBoxes() { return std::exchange(m_boxes, {}); }

    bool holdBoxes = false;

private:
    vn::CPlugCompoCtrl* plugCompoOf(const std::u16string& name) const;

    TemporaryRegistry m_registry;
    std::unique_ptr<plat::ResponderScope> m_responder;
    std::unique_ptr<vn::CPlayerHostApp> m_application;
    vn::CPlayerCtrl* m_player = nullptr;
    std::vector<ShownBox> m_boxes;
    int m_openBoxes = 0;
};

} // namespace examples_test

#endif
