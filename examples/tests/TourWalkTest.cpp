// The tour walked page by page as kestrun plays it: kestrun's application object in-process with
// the real player and the engine's servers, the message boxes answered and recorded, and the
// first page left by a synthetic click on its "Next page" button. The scripts then move on by
// themselves (NextPage to the dictionary, GotoPage past the skipped page to the threshold), and
// each page shows its own message boxes and results.
#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "ExampleSupport.h"

#include "components/widgets/displays/BasicDisplays.h"
#include "control/PlugCompoCtrl.h"
#include "core/Vandrel.h"
#include "host/CPlayerHostApp.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/controls/Responder.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "player/PlayerCtrl.h"
#include "player/TeskObject.h"
#include "player/TeskPage.h"

#include <sstream>

namespace examples_test {
namespace {

using namespace plat;

class TourWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!activeDisplay())
            setDisplay(std::make_unique<HeadlessDisplay>());
        std::istringstream servers(VN_SERVER_LIBRARIES);
        std::string server;
        while (servers >> server)
            ASSERT_EQ(runCommand(std::string(VN_REGSVR) + " -s " + server), 0) << server;
        m_responder = std::make_unique<ResponderScope>([this](const DialogRequest& request) -> std::optional<DialogAnswer> {
            if (request.kind != DialogKind::MessageBox)
                return std::nullopt;
            m_boxes.push_back("[message box] " + request.caption + " | " + request.text);
            return DialogAnswer::button(dialogId::ok);
        });
        TestClock::enable(1000);
    }
    void TearDown() override
    {
        TestClock::disable();
        m_responder.reset();
    }

    // Messages and idle passes until nothing more happens: page moves are posted, each page's
    // network is linked at an idle pass and its Starter's signal reaches the script at the next.
    static void settle()
    {
        MessageLoop loop;
        for (int round = 0; round < 20; ++round)
            if (loop.pumpUntilIdle() == 0 && round >= 3)
                break;
    }
    // The boxes shown since the last call.
    std::vector<std::string> takeBoxes() { return std::exchange(m_boxes, {}); }

    static std::string pageName(vn::CPlayerCtrl& player)
    {
        vn::TeskPage* page = player.currentPage();
        return page ? ansiFromUtf16(page->name()) : std::string();
    }
    static vn::TeskObject* objectNamed(vn::CPlayerCtrl& player, const std::u16string& name)
    {
        if (vn::TeskPage* page = player.currentPage())
            for (const std::unique_ptr<vn::TeskObject>& object : page->objects())
                if (object->name() == name)
                    return object.get();
        return nullptr;
    }
    // The processor of the named PlugCompo object of the current page as a T; null when none.
    template <class T>
    static T* processorOf(vn::CPlayerCtrl& player, const std::u16string& name)
    {
        vn::TeskObject* object = objectNamed(player, name);
        if (!object)
            return nullptr;
        InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::adopt(object->controlDispatch());
        auto* control = dynamic_cast<vn::CPlugCompoCtrl*>(dispatch.get());
        if (!control || !control->view())
            return nullptr;
        return dynamic_cast<T*>(control->view()->processor.get());
    }

    TemporaryRegistry m_registry;
    std::unique_ptr<ResponderScope> m_responder;
    std::vector<std::string> m_boxes;
};

TEST_F(TourWalk, NextPageIsClickedAndTheScriptsWalkEveryPage)
{
    vn::CPlayerHostApp application;
    application.setCommandLine(documentPath("tour"));
    ASSERT_TRUE(application.initInstance());
    ASSERT_TRUE(application.frame() && application.frame()->control());
    auto* player = dynamic_cast<vn::CPlayerCtrl*>(static_cast<IDispatch*>(application.frame()->control()->dispatch().get()));
    ASSERT_NE(player, nullptr);
    settle();

    // Words: what a headless play of the tour shows, and the page waits for the click.
    EXPECT_EQ(pageName(*player), "Words");
    EXPECT_EQ(takeBoxes(), (std::vector<std::string>{"[message box] VBScript | Welcome to the Network Tour",
                                                     "[message box] VBScript | Word 2 of the list: two",
                                                     "[message box] VBScript | The network counted 3 words"}));
    auto* count = processorOf<vn::IntegerDisplay>(*player, u"Count");
    auto* picked = processorOf<vn::TextDisplay>(*player, u"Picked");
    ASSERT_TRUE(count && picked);
    EXPECT_EQ(count->value.get(), 3);
    EXPECT_EQ(std::string(picked->curStr.get().c_str()), "two");
    settle();
    EXPECT_EQ(pageName(*player), "Words") << "the first page stays until Next is clicked";

    vn::TeskObject* next = objectNamed(*player, u"Next");
    ASSERT_TRUE(next && next->controlWindow());
    TestClock::advance(2000);   // never a double click
    clickAt(next->controlWindow(), {60, 15});
    settle();

    // Dictionary, then straight on to Threshold: the skipped page is never entered.
    EXPECT_EQ(pageName(*player), "Threshold");
    EXPECT_EQ(takeBoxes(), (std::vector<std::string>{"[message box] VBScript | two in French: deux",
                                                     "[message box] VBScript | The count of sevens passed 40"}));
    auto* shown = processorOf<vn::IntegerDisplay>(*player, u"Shown");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->value.get(), 70) << "ten steps of 7";
    settle();
    EXPECT_TRUE(takeBoxes().empty());

    ASSERT_TRUE(application.frame()->post(wm::close));
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(application.exitInstance(), 0);
    vn::getVandrel()->onIdle();
    vn::getVandrel()->shutdown();   // the message window and refresh timer the views brought
}

} // namespace
} // namespace examples_test

#endif
