// The kestrun program with the real player, headless: the project's message and input boxes on
// standard error and the window's client area exactly the project window size.
#include "PlayerCtrlTestSupport.h"

#include "platform/draw/Geometry.h"

using namespace plat;
using namespace playerctrl_test;

namespace {

using KestrunPlayer = PlayerTest;

TEST_F(KestrunPlayer, PlaysAProjectInAWindowOfTheProjectsSize)
{
    registerServers();
    TeskDocument doc = document({page("One", {handler("OnEnteringPage", "MsgBox \"entered \" & TeskDocument.Name")}),
                                 page("Two")});
    doc.windowWidth = 320;
    doc.windowHeight = 200;
    doc.handlers = {handler("OnLoadDocument", "MsgBox \"loaded\"")};
    doc.pages[0].objects.push_back(object("NOSUCH.Control.1", "Ghost", {0, 0, 10, 10}));
    doc.pages[0].objects.push_back(object(plugCompoProgId(), "Compo", {10, 10, 200, 80}));
    const std::string project = writeDocument(doc);

    TeskDocument old = document({page("Old", {handler("OnEnteringPage", "MsgBox \"old\"")})});
    old.version = 0.94;
    const std::string oldProject = writeDocument(old, "old.tsk");

    // InputBox played headless says its prompt as MsgBox does and answers its default text.
    const std::string asking = writeDocument(
        document({page("Ask", {handler("OnEnteringPage", "MsgBox \"hello \" & InputBox(\"Your name?\", \"Ask\", \"Ann\")")})}),
        "asking.tsk");

    struct Case {
        std::string path;
        int status;
        std::string errors;
        Size picture;
    };
    const Case cases[] = {
        {project, 0,
         "[fatal log] Error loading the project: the control Ghost of the class NOSUCH.Control.1 (page \"One\") cannot "
         "be made (no registered server creates it), and is left out\n"
         "[message box] Tesk Player Error | Error loading the project: missing controls\n"
         "[message box] VBScript | loaded\n"
         "[message box] VBScript | entered Test project\n",
         {320, 200}},
        {oldProject, 0, "[message box] VBScript | old\n", {640, 480}},
        {asking, 0, "[input box] Ask | Your name?\n[message box] VBScript | hello Ann\n", {640, 480}},
        // A project the player cannot open ends the program with its reason and no window.
        {hostPath("missing.tsk"), 1,
         "kestrun: cannot open " + hostPath("missing.tsk") + ": No such file or directory\n"
         "screenshot not written: " + hostPath("shot.png") + ": no window to take\n",
         {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        KestrunRun run = runKestrun(test.path);
        EXPECT_EQ(run.status, test.status);
        EXPECT_EQ(run.errors, test.errors);
        EXPECT_EQ(run.picture, test.picture);
    }
}

} // namespace
