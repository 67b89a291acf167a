#include "PlayedProject.h"

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "core/Vandrel.h"
#include "control/PlugCompoIds.h"
#include "platform/com/DispatchTable.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/Window.h"
#include "platform/sys/Clock.h"
#include "platform/sys/CodePage.h"
#include "player/TeskPage.h"

#include <sstream>

namespace examples_test {

using namespace plat;

void PlayedProject::SetUp()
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
        m_boxes.push_back({"[message box] " + request.caption + " | " + request.text, m_openBoxes});
        if (holdBoxes) {
            // What the box's modal loop would run while it waits for its answer.
            ++m_openBoxes;
            settle();
            --m_openBoxes;
        }
        return DialogAnswer::button(dialogId::ok);
    });
    TestClock::enable(1000);
}

void PlayedProject::TearDown()
{
    if (m_application)
        finish();
    TestClock::disable();
    m_responder.reset();
}

bool PlayedProject::play(const std::string& documentPath)
{
    m_application = std::make_unique<vn::CPlayerHostApp>();
    m_application->setCommandLine(documentPath);
    if (!m_application->initInstance() || !m_application->frame() || !m_application->frame()->control()) {
        m_application.reset();
        return false;
    }
    m_player = dynamic_cast<vn::CPlayerCtrl*>(static_cast<IDispatch*>(m_application->frame()->control()->dispatch().get()));
    if (!m_player) {
        finish();
        return false;
    }
    settle();
    return true;
}

void PlayedProject::finish()
{
    std::unique_ptr<vn::CPlayerHostApp> application = std::move(m_application);
    m_player = nullptr;
    EXPECT_TRUE(application->frame()->post(wm::close));
    EXPECT_EQ(application->run(), 0);
    EXPECT_EQ(application->exitInstance(), 0);
    vn::getVandrel()->onIdle();
    vn::getVandrel()->shutdown();   // the message window and refresh timer the views brought
}

void PlayedProject::settle()
{
    MessageLoop loop;
    for (int round = 0; round < 20; ++round)
        if (loop.pumpUntilIdle() == 0 && round >= 3)
            break;
}

std::string PlayedProject::pageName() const
{
    vn::TeskPage* page = m_player ? m_player->currentPage() : nullptr;
    return page ? ansiFromUtf16(page->name()) : std::string();
}

vn::TeskObject* PlayedProject::objectNamed(const std::u16string& name) const
{
    if (vn::TeskPage* page = m_player ? m_player->currentPage() : nullptr)
        for (const std::unique_ptr<vn::TeskObject>& object : page->objects())
            if (object->name() == name)
                return object.get();
    return nullptr;
}

vn::CPlugCompoCtrl* PlayedProject::plugCompoOf(const std::u16string& name) const
{
    vn::TeskObject* object = objectNamed(name);
    if (!object)
        return nullptr;
    InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::adopt(object->controlDispatch());
    return dynamic_cast<vn::CPlugCompoCtrl*>(dispatch.get());
}

void PlayedProject::click(const std::u16string& name, Point at)
{
    vn::TeskObject* object = objectNamed(name);
    ASSERT_TRUE(object && object->controlWindow()) << utf16ToUtf8(name);
    TestClock::advance(2000);   // never a double click
    clickAt(object->controlWindow(), at);
    settle();
}

void PlayedProject::injectText(const std::u16string& name, const std::u16string& text)
{
    vn::TeskObject* object = objectNamed(name);
    ASSERT_TRUE(object) << utf16ToUtf8(name);
    InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::adopt(object->controlDispatch());
    ASSERT_TRUE(dispatch);
    EXPECT_EQ(invokeDispatch(dispatch.get(), vn::plugcompo::injectText, DISPATCH_METHOD, {Variant(text.c_str())}), S_OK);
}

std::vector<std::string> PlayedProject::takeBoxes()
{
    std::vector<std::string> lines;
    for (const ShownBox& box : takeShownBoxes())
        lines.push_back(box.line);
    return lines;
}

} // namespace examples_test

#endif
