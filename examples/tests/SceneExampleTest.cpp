// The scene example's page driven by its own scripts, headless: each handler that runs (the
// Ready handler once the page is linked, a button's sink when the button is clicked) is played
// statement by statement into the page's controls, and the 3D view shows what the view
// commands it was sent ask for.
#include "ExampleSupport.h"

#include "components/scene3d/TovekView.h"
#include "components/scene3d/commands/ViewCommands.h"
#include "engine3d/SceneObject.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/gui/MessageLoop.h"
#include "platform/sys/Clock.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <regex>

namespace examples_test {
namespace {

// Plays one handler of the page: every statement must be an `Object.InjectText "text"`.
void playHandler(PageBench& bench, const vn::TeskPageRecord& page, const std::string& object)
{
    const vn::TeskObjectRecord* record = nullptr;
    for (const vn::TeskObjectRecord& candidate : page.objects)
        if (candidate.name == object)
            record = &candidate;
    ASSERT_TRUE(record) << object;
    ASSERT_EQ(record->handlers.size(), 1u) << object;
    const std::regex injection(R"re(\s*(\w+)\.InjectText\s+"([^"]*)"\s*)re");
    std::istringstream body(record->handlers[0].body);
    std::string line;
    while (std::getline(body, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::smatch statement;
        ASSERT_TRUE(std::regex_match(line, statement, injection)) << object << ": " << line;
        const std::string text = statement[2];
        bench.injectText(statement[1], std::u16string(text.begin(), text.end()));
    }
}

bool heard(const PageBench& bench, const std::string& object)
{
    for (const HeardEvent& event : bench.events())
        if (event.object == object && event.event == "SendSignal")
            return true;
    return false;
}

// The example's relative file path is read from the project's top folder, as ./run demo plays it.
class SceneExample : public RegisteredEngine {
protected:
    void SetUp() override
    {
        RegisteredEngine::SetUp();
        m_folder = std::filesystem::current_path();
        std::filesystem::current_path(std::string(VN_EXAMPLES_SOURCE_DIR) + "/..");
        plat::TestClock::enable(1000);
    }
    void TearDown() override
    {
        plat::TestClock::disable();
        std::filesystem::current_path(m_folder);
        RegisteredEngine::TearDown();
    }

    std::filesystem::path m_folder;
};

struct ButtonCase {
    const char* button;
    const char* sink;
    std::function<void(vn::TovekView&)> check;
};

TEST_F(SceneExample, ThePageScriptDrivesTheViewWithCommands)
{
    vn::TeskDocument document = openExample("scene");
    const vn::TeskPageRecord& page = pageNamed(document, "Scene");
    PageBench bench(page);
    bench.idle();
    auto* view = dynamic_cast<vn::TovekView*>(bench.processor("View"));
    ASSERT_TRUE(view);
    ASSERT_TRUE(heard(bench, "Ready")) << "the Starter's signal reaches the script once the page is linked";
    playHandler(bench, page, "Ready");
    vn::e3d::ViewState& state = view->getViewState();
    ASSERT_TRUE(state.shownObject());
    EXPECT_STREQ(state.shownObject()->getName(), "SCENE");
    // "FLTViewPt": a perspective view from the front left top corner, the object turned by 45 degrees.
    EXPECT_TRUE(state.perspective);
    EXPECT_EQ(state.focalDistance, 250);
    EXPECT_GT(state.observerPosition.x, 0) << "stepped back to fit the scene";
    const vn::e3d::Matrix3 turned = state.objectRotation();
    EXPECT_NEAR(turned.at(1, 0), std::sin(0.785398f), 1e-5);
    EXPECT_FALSE(view->obsRotater.get());

    const ButtonCase buttons[] = {
        {"Turn", "TurnLeft",
         [](vn::TovekView& v) {
             // "SetLeftRotate": the observer turns at each idle pass.
             ASSERT_TRUE(v.obsRotater.get());
             EXPECT_STREQ(v.obsRotater->getType()->name(), "LeftRotater");
             v.onIdle(false);
             const float azimuth = v.getViewState().observerAttitude.x;
             plat::TestClock::advance(500);
             v.onIdle(false);
             EXPECT_NEAR(std::remainder(v.getViewState().observerAttitude.x - azimuth, 6.28318548f), 0.2f, 1e-4);
         }},
        {"Stop", "StopTurning", [](vn::TovekView& v) { EXPECT_FALSE(v.obsRotater.get()); }},
        {"Top", "TopView",
         [](vn::TovekView& v) {
             EXPECT_FALSE(v.getViewState().perspective);
             EXPECT_FLOAT_EQ(v.getViewState().observerAttitude.y, 1.57079637f);
         }},
        {"Projection", "ToggleProjection", [](vn::TovekView& v) { EXPECT_TRUE(v.getViewState().perspective); }},
        {"Wireframe", "WireMode", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 0); }},
        {"Corner", "CornerView",
         [](vn::TovekView& v) {
             EXPECT_TRUE(v.getViewState().perspective);
             EXPECT_EQ(v.getViewState().observerAttitude.y, 0);
         }},
        {"Realistic", "RealisticMode", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 2); }},
        {"Solid", "SolidMode", [](vn::TovekView& v) { EXPECT_EQ(v.getViewState().renderingMode, 1); }},
    };
    for (const ButtonCase& c : buttons) {
        bench.clearEvents();
        plat::TestClock::advance(2000);   // never a double click
        plat::clickAt(bench.controlWindow(c.button), {40, 15});
        plat::MessageLoop().pumpUntilIdle();
        bench.idle(1);
        ASSERT_TRUE(heard(bench, c.sink)) << c.button;
        playHandler(bench, page, c.sink);
        SCOPED_TRACE(c.button);
        c.check(*view);
    }
}

} // namespace
} // namespace examples_test
