// Captions on a loaded machine: pages whose text displays show the texts stored with them are
// entered again and again through the player while other threads keep every core busy. The
// real message loop runs with the engine's real refresh timer, so the idle pass that links a
// page, the refresh ticks and the paints interleave as a busy machine lets them. Every caption
// must hold its text and show it on the screen every time, as the picture a screenshot takes.
#include "PlayerCtrlTestSupport.h"

#include "components/widgets/displays/BasicDisplays.h"
#include "control/PlugCompoCtrl.h"
#include "core/Vandrel.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/Window.h"
#include "player/TeskObject.h"
#include "player/TeskPage.h"
#include "tools/teskpack/ProjectSource.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace plat;
using namespace playerctrl_test;

namespace {

// Threads that keep every core busy while they live.
class BusyCores {
public:
    BusyCores()
    {
        const unsigned count = std::max(std::thread::hardware_concurrency(), 2u) + 4;
        for (unsigned i = 0; i < count; ++i)
            m_threads.emplace_back([this] {
                unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin * 3 + 1;
                m_sink.fetch_add(spin, std::memory_order_relaxed);
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop {false};
    std::atomic<unsigned long> m_sink {0};
    std::vector<std::thread> m_threads;
};

const std::vector<std::string> captionTexts = {
    "The script sends three words into a network of components.",
    "The network lists them, counts them and picks word 2:",
    "List", "Count", "Word 2 of the list",
    "Word 2 also reaches the script, which shows it in a message box.",
    "The count comes back to the script through an event maker.",
};

// Two pages with the same captions, each a TextDisplay with its text stored as an input value.
std::string projectSource()
{
    std::string source = "document \"Captions\"\nwindow 640 300\n";
    for (const char* page : {"One", "Two"}) {
        const bool start = std::string(page) == "One";
        source += std::string("page \"") + page + "\"" + (start ? " start" : "") + "\n";
        for (size_t i = 0; i < captionTexts.size(); ++i) {
            const int x = 10 + int(i % 2) * 320, y = 10 + int(i / 2) * 40;
            source += "  plugcompo Caption" + std::to_string(i) + " " + std::to_string(x) + " " + std::to_string(y) +
                      " 300 32\n    processor TextDisplay\n    input val text \"" + captionTexts[i] +
                      "\"\n  end plugcompo\n";
        }
        source += "end page\n";
    }
    return source;
}

class CaptionStress : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        registerServers();
        ASSERT_TRUE(createPlayer({0, 0, 640, 300}));
    }
    void TearDown() override
    {
        PlayerTest::TearDown();
        vn::getVandrel()->onIdle();
        vn::getVandrel()->shutdown();   // the message window and refresh timer the views brought
    }

    // The text displays of the current page, in object order.
    std::vector<vn::TextDisplay*> captions() const
    {
        std::vector<vn::TextDisplay*> found;
        if (vn::TeskPage* page = m_player->currentPage())
            for (const std::unique_ptr<vn::TeskObject>& object : page->objects()) {
                InterfacePtr<IDispatch> dispatch = InterfacePtr<IDispatch>::adopt(object->controlDispatch());
                auto* control = dynamic_cast<vn::CPlugCompoCtrl*>(dispatch.get());
                if (control && control->view())
                    found.push_back(dynamic_cast<vn::TextDisplay*>(control->view()->processor.get()));
            }
        return found;
    }
    bool allCaptionsHoldTheirTexts() const
    {
        std::vector<vn::TextDisplay*> shown = captions();
        if (shown.size() != captionTexts.size())
            return false;
        for (size_t i = 0; i < shown.size(); ++i)
            if (!shown[i] || !shown[i]->getEditor() || shown[i]->getEditor()->getText().c_str() != captionTexts[i])
                return false;
        return true;
    }
    // The real message loop, real timers included, until every caption holds its text.
    bool runUntilLinked()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        MessageLoop loop;
        const uintptr_t timer = setTimer({}, 0, 2, [&](WindowHandle, uintptr_t, uint32_t) {
            if (allCaptionsHoldTheirTexts() || std::chrono::steady_clock::now() > deadline)
                loop.quit(0);
        });
        loop.run();
        killTimer({}, timer);
        return allCaptionsHoldTheirTexts();
    }
    // The pixels of a window's client area as they are on its surface.
    static std::vector<Pixel> pixelsOf(WindowHandle window)
    {
        Rect client;
        clientRect(window, client);
        std::vector<Pixel> pixels;
        for (int32_t y = 0; y < client.height(); ++y)
            for (int32_t x = 0; x < client.width(); ++x)
                pixels.push_back(windowPixel(window, {x, y}));
        return pixels;
    }
};

TEST_F(CaptionStress, EveryStoredCaptionShowsEveryTimeWhileEveryCoreIsBusy)
{
    ASSERT_EQ(putUrl(writeDocument(vn::teskpack::ProjectSource::parse(projectSource(), "captions"))), S_OK);
    BusyCores busy;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) {
            ASSERT_TRUE(call(playerDispatch::gotoPage, {Variant(round % 2 ? u"Two" : u"One")}));
        }
        ASSERT_TRUE(runUntilLinked()) << "the stored texts reach their displays";
        // What is due to be drawn by now is drawn, as before a screenshot.
        prepareScreenshot();
        std::vector<vn::TextDisplay*> shown = captions();
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(captionTexts[i]);
            const WindowHandle editor = shown[i]->getEditor()->handle();
            std::vector<Pixel> onScreen = pixelsOf(editor);
            EXPECT_NE(std::count(onScreen.begin(), onScreen.end(), rgbPixel(0, 0, 0)), 0) << "the text is drawn";
            // A fresh paint of the text window gives the very same picture.
            redrawWindow(editor, nullptr, nullptr, rdw::invalidate | rdw::erase | rdw::updateNow);
            EXPECT_EQ(pixelsOf(editor), onScreen);
        }
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace
