// The 3D view headless: its palette row and ports, the values a late connection gets, pictures
// rendered only when the view changed and presented on the screen, the mouse thresholds, the
// status lines and frame-rate readout, the log, the panoramic edge and the saved panoramic file.
#include "Scene3dTestSupport.h"

#include "components/PaletteGolden.h"
#include "components/scene3d/MsgLog.h"
#include "components/scene3d/TovekView.h"
#include "components/widgets/gauges/GaugesTestSupport.h"
#include "core/Activity.h"
#include "core/Command.h"
#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "engine3d/render/panorama/DirCube.h"
#include "tests/engine3d/RenderScenes.h"
#include "tests/support/ScratchFolder.h"
#include "tokens/ColorTokens.h"
#include "ui/DDrawWrapper.h"
#include "ui/Picture24.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <memory>
#include <thread>
#include <sstream>
#include <unistd.h>

namespace {

using namespace scene3d_test;

// An activity that counts what the view asks of it.
class CountingActivity : public TovekActivity {
    VN_OBJ(CountingActivity)
public:
    CountingActivity() = default;
    void click(Ref<ITovekView>, const float point[2]) override
    {
        ++clicks;
        lastClick[0] = point[0];
        lastClick[1] = point[1];
    }
    bool beginDrag(Ref<ITovekView>, const int16_t[2]) override
    {
        ++begins;
        return true;
    }
    void drag(Ref<ITovekView>, const int16_t[2]) override { ++drags; }
    void endDrag(Ref<ITovekView>, const int16_t[2], bool) override { ++ends; }
    bool usesSelectedPart() override { return true; }

    static inline int clicks = 0, begins = 0, drags = 0, ends = 0;
    static inline float lastClick[2] = {0, 0};
    static void reset() { clicks = begins = drags = ends = 0; }
};

// A command that moves the observer near the origin (where the test's ball lies).
class MoveClose : public TovekCmd {
    VN_OBJ(MoveClose)
public:
    MoveClose() = default;
    void execute(Ref<ITovekView> view) override { view->getViewState().setObserverPosition({5, 0, 0}); }
};

TEST(TovekViewPalette, RowAndPortsInOrderWithTheirDefaults)
{
    const component_test::GoldenRow golden[] = {
        {"Tovek", "TovekView", "Tovek View"},
        {"Tovek", "TovekReader", "Tovek Files Reader"},
    };
    component_test::expectPaletteBlock(golden);
    component_test::ComponentNetwork network;
    Ref<Processor> view = network.add("TovekView");
    std::vector<std::string> inputs, outputs, defaults;
    for (InputPort* input : view->inputs) {
        inputs.push_back(input->getName().c_str());
        Ref<Token> token = input->getDefaultToken();
        std::string line = token ? token->getType()->name() : "none";
        if (auto* readable = dynamic_cast<IReadableProperty*>(token.get()))
            line += std::string(" ") + readable->getText().c_str();
        defaults.push_back(line);
    }
    for (OutputPort* output : view->outputs)
        outputs.push_back(output->getName().c_str());
    EXPECT_EQ(inputs, (std::vector<std::string>{"model", "setScene", "auxObjName", "setRMd", "setActivity", "execCmd",
                                                "setPanPic", "savePanPic", "backCol", "brightness", "vbSynchro",
                                                "testValue"}));
    EXPECT_EQ(outputs, (std::vector<std::string>{"rMd", "perspective", "activity", "actAxis", "statusMsg",
                                                 "setSceneEv", "setBrowserObjEv", "setBrowserSOEv", "showMainEv",
                                                 "showSubEv", "debugLog"}));
    EXPECT_EQ(defaults[0], "NullUni");
    EXPECT_EQ(defaults[9], "RealVarTk 1");
    EXPECT_EQ(defaults[10], "BoolVarTk True");
    EXPECT_EQ(defaults[11].rfind("IntVarTk", 0), 0u) << defaults[11];
}

TEST(TovekViewPalette, LateConnectionsGetTheStateOfConstruction)
{
    GenericNetwork network;
    Ref<Processor> view = network.add("TovekView");
    Ref<TokenProbe> mode = network.watch(view, "rMd");
    Ref<TokenProbe> perspective = network.watch(view, "perspective");
    Ref<TokenProbe> axis = network.watch(view, "actAxis");
    Ref<TokenProbe> log = network.watch(view, "debugLog");
    Ref<TokenProbe> status = network.watch(view, "statusMsg");
    ASSERT_EQ(mode->count(), 1u);
    EXPECT_STREQ(dynamic_cast<TextToken*>(mode->last())->getText().c_str(), "Solid");
    EXPECT_TRUE(dynamic_cast<BooleanToken*>(perspective->last())->getValue());
    EXPECT_STREQ(dynamic_cast<TextToken*>(axis->last())->getText().c_str(), "AxisX");
    EXPECT_EQ(namesOf(log->last()), std::vector<std::string>{});
    EXPECT_EQ(namesOf(status->last()), std::vector<std::string>{}) << "no object shown: no line";
    auto* tovek = dynamic_cast<TovekView*>(view.get());
    for (auto [value, text] : {std::pair{1, "AxisY"}, {2, "AxisZ"}, {3, ""}, {256, "AxisX"}}) {
        tovek->setActAxis(value);
        EXPECT_STREQ(dynamic_cast<TextToken*>(axis->last())->getText().c_str(), text) << value;
    }
    EXPECT_EQ(tovek->getActAxis(), 0);
    Ref<TokenProbe> activity = network.watch(view, "activity");
    component_test::ComponentNetwork::inject(view, "setActivity", makeObj<TextTk>(Str("CountingActivity")));
    EXPECT_STREQ(dynamic_cast<TextToken*>(activity->last())->getText().c_str(), "CountingActivity");
    const size_t sent = activity->count();
    component_test::ComponentNetwork::inject(view, "setActivity", makeObj<TextTk>(Str("TextTk")));   // not an activity
    component_test::ComponentNetwork::inject(view, "setActivity", makeObj<TextTk>(Str("NoSuchType")));
    EXPECT_EQ(activity->count(), sent);
}

TEST(TovekViewLog, EveryChangeSendsTheOneSequence)
{
    GenericNetwork network;
    Ref<Processor> view = network.add("TovekView");
    Ref<TokenProbe> log = network.watch(view, "debugLog");
    Ref<ILog> lines = dynamic_cast<TovekView*>(view.get())->getLog();
    lines->add(Str("a"));
    lines->add(Str("b"));
    lines->add(Str("b"));
    ASSERT_EQ(log->count(), 4u);
    EXPECT_EQ(namesOf(log->at(1)), (std::vector<std::string>{"a", "b", "b"})) << "earlier tokens share the sequence";
    lines->clear();
    EXPECT_EQ(log->count(), 5u);
    EXPECT_EQ(namesOf(log->last()), std::vector<std::string>{});
    Ref<Obj> byName = createObjOfType("MsgLog");
    auto* empty = dynamic_cast<ILog*>(byName.get());
    ASSERT_TRUE(empty);
    EXPECT_THROW(empty->add(Str("x")), ConcreteUndefinedExcep);
}

TEST(TovekViewPanorama, EdgeOfTheZoomAndTheMemoryBudget)
{
    const uint64_t plenty = uint64_t(16) << 30;
    EXPECT_EQ(panoramaEdge(250, 640, 480, plenty), 992);
    EXPECT_EQ(panoramaEdge(125, 640, 480, plenty), 752);
    EXPECT_EQ(panoramaEdge(250, 5000, 480, 0), 2752) << "a budget at its floor of 5,000,000 bytes";
    EXPECT_EQ(panoramaEdge(-10000, 100, 20, plenty), 48) << "the zoom is at least 0.5";
}

TEST(TovekViewStatus, ScaledPolygonCounts)
{
    struct Case {
        double count;
        double scaled;
        const char* suffix;
    } cases[] = {{1, 1, ""}, {1000, 1000, ""}, {1500, 1.5, " K"}, {2e6, 2, " M"}, {3e9, 3, " G"}};
    for (const Case& c : cases) {
        double value = c.count;
        const char* suffix = nullptr;
        scaleWithSuffix(value, suffix);
        EXPECT_DOUBLE_EQ(value, c.scaled);
        EXPECT_STREQ(suffix, c.suffix);
    }
}

// --- a view on a headless screen ------------------------------------------------------------------

class TovekViewOnScreen : public gauges_test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        CountingActivity::reset();
        view = make<TovekView>("TovekView", 80, 60);
        status = keep(makeObj<TokenProbe>("TextSeqToken"));
        scenes = keep(makeObj<TokenProbe>("TextToken"));
        connect(view, "statusMsg", status, "data");
        connect(view, "setSceneEv", scenes, "event");
    }
    void TearDown() override
    {
        view = nullptr;
        WidgetTest::TearDown();
    }
    // A universe with one ball of radius 1 at the origin; the view shows it from 5 units away.
    void showBall()
    {
        e3d::Universe* universe = newUniverse();
        e3d::createNamedObject(universe, "BALL", e3d::scenes::sphereShape(*universe));
        inject(view, "model", universeToken(universe));
        view->getViewState().setObserverPosition({5, 0, 0});
    }
    // Refreshes and waits for the presentation.
    void refresh()
    {
        view->refresh();
        view->waitForPresentation();
    }
    plat::Pixel shown(int32_t x, int32_t y) { return at(Ref<FrameProcessor>(view.get()), x, y); }

    Ref<TovekView> view;
    Ref<TokenProbe> status;
    Ref<TokenProbe> scenes;
};

TEST_F(TovekViewOnScreen, RendersOnlyWhenTheViewChanged)
{
    refresh();
    EXPECT_EQ(view->frameCount(), 1) << "the empty view once, cleared";
    refresh();
    EXPECT_EQ(view->frameCount(), 1);
    showBall();
    EXPECT_STREQ(dynamic_cast<TextToken*>(scenes->last())->getText().c_str(), "BALL");
    inject(view, "backCol", makeObj<ColorTk>(0.0f, 0.0f, 1.0f));
    refresh();
    EXPECT_EQ(view->frameCount(), 2);
    const plat::Pixel background = shown(2, 2);
    EXPECT_EQ(plat::pixelRed(background), 0);
    EXPECT_EQ(plat::pixelGreen(background), 0);
    EXPECT_GT(plat::pixelBlue(background), 40) << "the background colour";
    EXPECT_NE(shown(40, 30), background) << "the ball in the middle";
    e3d::objet* ball = view->getViewState().shownObject();
    EXPECT_EQ(ball->universe()->workLighting.backgroundColor[2], 0.0f) << "the universe keeps its own colour";
    refresh();
    EXPECT_EQ(view->frameCount(), 2);
    inject(view, "brightness", makeObj<RealTk>(1.0f));
    refresh();
    EXPECT_EQ(view->frameCount(), 2) << "the same brightness renders nothing";
    inject(view, "brightness", makeObj<RealTk>(2.0f));
    refresh();
    EXPECT_EQ(view->frameCount(), 3);
    inject(view, "setRMd", makeObj<TextTk>(Str("Wireframe")));
    refresh();
    EXPECT_EQ(view->frameCount(), 4);
    EXPECT_EQ(shown(2, 2), plat::rgbPixel(0, 0, 0)) << "wireframe on black";
    view->getViewState().setObserverPosition({6, 0, 0});
    refresh();
    EXPECT_EQ(view->frameCount(), 5);
}

TEST_F(TovekViewOnScreen, StatusLinesOfTheShownObject)
{
    showBall();
    const std::vector<std::string> lines = namesOf(status->last());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(" polygons"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "0 directional light");
    view->showStatus(Str("hello"));
    EXPECT_EQ(namesOf(status->last()).back(), "hello");
    inject(view, "setRMd", makeObj<TextTk>(Str("Wireframe")));
    EXPECT_EQ(namesOf(status->last()).size(), 1u) << "no light line in wireframe";
}

TEST_F(TovekViewOnScreen, FrameRateReadoutEveryTwoSeconds)
{
    inject(view, "vbSynchro", makeObj<BoolTk>(false));   // no vertical-blank pacing on the test clock
    EXPECT_TRUE(view->isFreeRunning());
    refresh();   // an empty view: each new view state gives a cleared picture
    EXPECT_TRUE(view->isFpsStatusActive());
    ASSERT_TRUE(view->lockBackBuffer());
    view->swapBuffers();
    // The manager's clock started before the test clock: bring it a few seconds past its zero.
    const double now = getVandrel()->getTime();
    plat::TestClock::advance(uint64_t(now < 5000 ? 5000 - now : 1));
    view->onIdle(false);   // the first readout starts the count
    for (int frame = 0; frame < 61; ++frame) {   // 61 pictures handed over
        ASSERT_TRUE(view->lockBackBuffer());
        view->swapBuffers();
    }
    plat::TestClock::advance(1999);
    view->onIdle(false);
    EXPECT_TRUE(view->isFpsStatusActive()) << "not two seconds yet";
    plat::TestClock::advance(1);
    view->onIdle(false);
    EXPECT_STREQ(view->statusText().c_str(), "30.5 fps");
    plat::TestClock::advance(2001);
    view->onIdle(false);
    EXPECT_FALSE(view->isFpsStatusActive()) << "no new frame: the readout stops";
    EXPECT_TRUE(view->statusText().isEmpty());
}

TEST_F(TovekViewOnScreen, AnObserverThatTurnsOrMovesKeepsTheIdlePassesComing)
{
    view->showStatus(Str());   // no frame-rate readout due
    // A program at rest lets its refresh timer rest; a view whose observer steps at every idle
    // pass notes that it needs the next one, and so does a new picture to present.
    struct Case {
        const char* command;
        bool noted;
    };
    const Case cases[] = {
        {"ClearRotate", false},   {"SetLeftRotate", true},  {"ClearRotate", false},
        {"SetForwardMove", true}, {"SetUpRotate", true},     {"ClearMove", true},
        {"ClearRotate", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        view->executeCommand(Str(test.command));
        activity::detail::g_noted = false;
        view->onIdle(false);
        EXPECT_EQ(activity::detail::g_noted.load(), test.noted);
    }
    activity::detail::g_noted = false;
    ASSERT_TRUE(view->lockBackBuffer());
    view->swapBuffers();
    EXPECT_TRUE(activity::detail::g_noted.load());
}

TEST_F(TovekViewOnScreen, ClickAndDragThresholds)
{
    inject(view, "setActivity", makeObj<TextTk>(Str("CountingActivity")));
    struct Case {
        int16_t dx, dy;
        bool click;
    } releases[] = {{14, 14, true}, {14, 15, false}};
    for (const Case& c : releases) {
        CountingActivity::reset();
        view->onMouseDown({10, 10});
        view->onMouseUp({int16_t(10 + c.dx), int16_t(10 + c.dy)});
        EXPECT_EQ(CountingActivity::clicks, c.click ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(view->dragState(), 0);
    }
    CountingActivity::reset();
    view->onMouseDown({10, 10});
    view->onMouseMove({13, 13});
    EXPECT_EQ(CountingActivity::begins, 0) << "4 pixels";
    view->onMouseMove({13, 14});
    EXPECT_EQ(CountingActivity::begins, 1) << "5 pixels";
    EXPECT_EQ(CountingActivity::drags, 1);
    view->onMouseMove({20, 20});
    EXPECT_EQ(CountingActivity::drags, 2);
    view->onMouseUp({20, 20});
    EXPECT_EQ(CountingActivity::ends, 1);
    EXPECT_EQ(CountingActivity::clicks, 0);
    float centred[2];
    const int16_t middle[2] = {40, 30};
    view->toViewCoords(middle, centred);
    EXPECT_EQ(centred[0], 0.0f);
    EXPECT_EQ(centred[1], 1.0f);
}

TEST_F(TovekViewOnScreen, CommandsByNameAndASavedPanoramaLoadsAgain)
{
    showBall();
    inject(view, "execCmd", makeObj<TextTk>(Str("MoveClose")));
    EXPECT_EQ(view->getViewState().observerPosition.x, 5.0f);
    const int16_t window[2] = {80, 60};
    auto* cube = new e3d::DirCube(32, 40.0f, window);
    struct Painter final : e3d::DCFVisitor {
        void visit(e3d::DirCube&, e3d::LeafDCFNode& leaf) override { std::fill_n(leaf.texels, 16 * 16 * 3, uint8_t(90)); }
    } painter;
    for (int face = 0; face < e3d::kCubeFaces; ++face)
        cube->face(face).root->accept(*cube, painter);
    inject(view, "setPanPic", makeObj<PanPicTk>(makeObj<DirCubeRef>(cube)));
    const vn::testing::ScratchFolder scratch("vn-tovekview");
    const std::string folder = scratch.path().string();
    const std::string path = folder + "/view.pan";
    inject(view, "savePanPic", makeObj<TextTk>(Str(path.c_str())));
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file.good());
    e3d::DirCube loaded(file);
    EXPECT_EQ(loaded.edge(), 32);
    inject(view, "savePanPic", makeObj<TextTk>(Str((folder + "/no/such/folder/x.pan").c_str())));
    EXPECT_FALSE(fs::exists(folder + "/no/such/folder/x.pan"));
}

TEST_F(TovekViewOnScreen, ACapturedPanoramaOfTheSceneIsSavedAtItsEdge)
{
    view->capturePanorama();
    showBall();
    const vn::testing::ScratchFolder scratch("vn-tovekcapture");
    const std::string path = scratch.file("capture.pan");
    auto savedEdge = [&]() -> int {
        fs::remove(path);
        inject(view, "savePanPic", makeObj<TextTk>(Str(path.c_str())));
        std::ifstream file(path, std::ios::binary);
        if (!file.good())
            return -1;
        return e3d::DirCube(file).edge();
    };
    EXPECT_EQ(savedEdge(), -1) << "nothing shown when asked: no cache";
    inject(view, "setRMd", makeObj<TextTk>(Str("Wireframe")));
    view->capturePanorama();
    EXPECT_EQ(savedEdge(), -1) << "wireframe captures nothing";
    inject(view, "setRMd", makeObj<TextTk>(Str("Solid")));
    view->capturePanorama();
    // 0.9 e^(250 x 0.0022) = 1.56 times the larger side of 80, 125 pixels, cut to a multiple of 16.
    EXPECT_EQ(savedEdge(), 112);
    std::ifstream file(path, std::ios::binary);
    e3d::DirCube loaded(file);
    // Looking back along the observer's line of sight, the ball stands in the middle of the view.
    const int16_t size[2] = {80, 60};
    std::unique_ptr<Picture24> picture(ConcretePictureFactory::shared().createPicture(Dims{size[0], size[1]}));
    ASSERT_NE(picture, nullptr);
    const auto& at = view->getViewState().observerAttitude;
    const float attitude[4] = {at.x, at.y, at.z, at.w};
    loaded.drawView(attitude, view->getViewState().projectionFactor(Dims{80, 60}), 1, *picture);
    Col24 middle, corner;
    picture->getPixel(Point16{40, 30}, middle);
    picture->getPixel(Point16{1, 1}, corner);
    EXPECT_FALSE(middle.red == corner.red && middle.green == corner.green && middle.blue == corner.blue)
        << "the ball differs from the background";
}

} // namespace

namespace {

// Runs until it is asked to stop.
class UntilStopped : public StdCmd {
public:
    explicit UntilStopped(std::atomic<int>& state) : m_state(state) {}
    void run() override
    {
        m_state = 1;
        while (!isStopRequested())
            std::this_thread::yield();
        m_state = 2;
    }

private:
    std::atomic<int>& m_state;
};

TEST_F(TovekViewOnScreen, ADestroyedViewStopsItsTaskFirst)
{
    std::atomic<int> first{0}, second{0};
    view->runTask(new UntilStopped(first));
    while (first.load() == 0)
        std::this_thread::yield();
    view->runTask(new UntilStopped(second));
    EXPECT_EQ(first.load(), 2) << "the first command stopped before the second started";
    while (second.load() == 0)
        std::this_thread::yield();
    view = nullptr;
    m_network.reset();
    EXPECT_EQ(second.load(), 2);
}

TEST_F(TovekViewOnScreen, APresentationHeldUpNeverHoldsTheInterfaceBeyondItsWait)
{
    showBall();
    CDirectDraw* held = acquireDirectDraw();   // the presentation cannot have it for now
    ASSERT_TRUE(held);
    // Each wait for the shared object gives up after 1000 ms of the clock: a helper moves the test
    // clock on whenever something waits.
    std::atomic<bool> done{false};
    std::thread clock([&] {
        while (!done.load()) {
            if (plat::TestClock::timedWaitCount() > 0)
                plat::TestClock::advance(1000);
            std::this_thread::yield();
        }
    });
    view->refresh();
    for (int step = 0; step < 3; ++step) {
        view->getViewState().setFocalDistance(300.0f + float(step));
        view->refresh();
    }
    view->waitForPresentation();
    done = true;
    clock.join();
    releaseDirectDraw();
    EXPECT_EQ(view->frameCount(), 4) << "every picture rendered although none was shown";
    EXPECT_EQ(view->presentTime(), 0.0f);
}

} // namespace

namespace {

TEST_F(TovekViewOnScreen, TheExampleSceneFromItsFile)
{
    Ref<Processor> reader = m_network->add("TovekReader");
    Ref<Processor> holder = m_network->add("UniverseHolder");   // the reader's event to the view's data
    connect(reader, "val", holder, "set");
    connect(holder, "val", view, "model");
    const std::string path = std::string(VN_SOURCE_DIR) + "/examples/scene/scene.uni";
    inject(reader, "fileName", makeObj<TextTk>(Str(path.c_str())));
    ASSERT_TRUE(view->getViewState().shownObject());
    EXPECT_STREQ(view->getViewState().shownObject()->getName(), "SCENE");
    refresh();
    // Where the initial view shows a point of the scene: its pixel, rows from the top.
    const e3d::ViewState& state = view->getViewState();
    auto pixelOf = [&](const e3d::Vect4& point) {
        const e3d::Vect4 camera = state.objectToViewTransform().apply(point);
        const float factor = state.projectionFactor(Dims{80, 60});
        return shown(int32_t(std::lround(40 + camera.x * factor / camera.z)),
                     int32_t(std::lround(30 - camera.y * factor / camera.z)));
    };
    const plat::Pixel cube = pixelOf({45, 40, 15, 0});
    EXPECT_GT(plat::pixelGreen(cube), plat::pixelRed(cube)) << "the green cube, right of the middle";
    EXPECT_GT(plat::pixelGreen(cube), plat::pixelBlue(cube));
    const plat::Pixel ball = pixelOf({35, -30, 34, 0});
    EXPECT_GT(plat::pixelRed(ball), 200) << "the pale ball's upper half, left of the middle";
    EXPECT_EQ(shown(2, 2), plat::rgbPixel(0, 0, 0));
}

} // namespace

namespace {

// --- the projection of the view state in every mode -------------------------------------------

// The drawn box of a screen (the pixels that differ from its corner), and the screen itself.
struct Screen {
    std::vector<plat::Pixel> pixels;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
};

std::ostream& operator<<(std::ostream& out, const Screen& screen)
{
    return out << "(" << screen.x0 << ", " << screen.y0 << ", " << screen.x1 << ", " << screen.y1 << ")";
}

class TovekViewProjection : public TovekViewOnScreen {
protected:
    // A card of half side 1 in the y-z plane facing +x (the observer 5 units away on +x, at
    // attitude 0), and a point lamp in front of it; the parallel views draw 20 pixels a unit.
    void showCard()
    {
        e3d::Universe* universe = newUniverse();
        const e3d::Vect4 corners[4] = {{0, -1, -1, 0}, {0, 1, -1, 0}, {0, 1, 1, 0}, {0, -1, 1, 0}};
        const int16_t faces[] = {1, 2, 3, 4, -1, -2};
        e3d::Shape* shape = e3d::shapeFromTables(*universe, corners, 4, faces, "CARD");
        e3d::prepareShape(*shape, true);
        e3d::objet* scene = universe->newObject("SCENE", false);
        scene->createSO(e3d::createNamedObject(universe, "CARD", shape));
        e3d::objet* lamp = e3d::createNamedObject(universe, "LAMP", nullptr);
        lamp->lightRef.setLight(universe->newLightSource(false));
        lamp->lightRef.setIntensity(1);
        scene->createPlacedSO({3, 0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 1, lamp);
        inject(view, "model", universeToken(universe));
        e3d::ViewState& state = view->getViewState();
        ASSERT_STREQ(state.shownObject()->getName(), "SCENE");
        state.setObserverPosition({5, 0, 0});
        state.setObserverAttitude({0, 0, 0});
        state.setScale(20);
    }
    Screen screen()
    {
        refresh();
        Screen out;
        const plat::Pixel background = shown(0, 0);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const plat::Pixel pixel = shown(x, y);
                out.pixels.push_back(pixel);
                if (pixel == background)
                    continue;
                out.x0 = std::min(out.x0, x);
                out.y0 = std::min(out.y0, y);
                out.x1 = std::max(out.x1, x);
                out.y1 = std::max(out.y1, y);
            }
        return out;
    }
    void toggle() { inject(view, "execCmd", makeObj<TextTk>(Str("TogglePerspOrtho"))); }
};

TEST_F(TovekViewProjection, TheFlatButtonGivesTheParallelPictureInEveryModeAndBackTheFirst)
{
    showCard();
    Ref<TokenProbe> perspective = keep(makeObj<TokenProbe>("BooleanToken"));
    connect(view, "perspective", perspective, "data");
    const char* const modes[] = {"Wireframe", "Solid", "Realistic", "RealisticSpots"};
    std::vector<Screen> parallel;
    for (const char* mode : modes) {
        inject(view, "setRMd", makeObj<TextTk>(Str(mode)));
        const Screen before = screen();
        // 5 units away the card spans 2 x 40 / 5 = 16 pixels (projection factor 40).
        EXPECT_NEAR(before.width(), 16, 2) << mode << " " << before;
        toggle();
        EXPECT_FALSE(dynamic_cast<BooleanToken*>(perspective->last())->getValue());
        parallel.push_back(screen());
        // Parallel at 20 pixels a unit: 40 pixels.
        EXPECT_NEAR(parallel.back().width(), 40, 2) << mode << " " << parallel.back();
        toggle();
        EXPECT_TRUE(dynamic_cast<BooleanToken*>(perspective->last())->getValue());
        EXPECT_TRUE(screen().pixels == before.pixels) << mode << ": the first picture again";
    }
    for (std::size_t m = 1; m < parallel.size(); ++m) {
        EXPECT_NEAR(parallel[m].x0, parallel[0].x0, 1) << modes[m] << " " << parallel[m] << " " << parallel[0];
        EXPECT_NEAR(parallel[m].y0, parallel[0].y0, 1) << modes[m] << " " << parallel[m] << " " << parallel[0];
        EXPECT_NEAR(parallel[m].x1, parallel[0].x1, 1) << modes[m] << " " << parallel[m] << " " << parallel[0];
        EXPECT_NEAR(parallel[m].y1, parallel[0].y1, 1) << modes[m] << " " << parallel[m] << " " << parallel[0];
    }
}

TEST_F(TovekViewProjection, AfterOtherViewCommandsTheParallelPictureKeepsItsBrightness)
{
    // The scale and the observer's distance change the parallel picture's size only, never its
    // colours: the card's middle is shaded as in perspective.
    showCard();
    for (const char* mode : {"Solid", "Realistic"}) {
        inject(view, "setRMd", makeObj<TextTk>(Str(mode)));
        refresh();
        const plat::Pixel inPerspective = shown(40, 30);
        toggle();
        view->getViewState().setScale(7);
        view->getViewState().setObserverPosition({30, 0, 0});
        const Screen parallel = screen();
        EXPECT_NEAR(parallel.width(), 14, 2) << mode << " " << parallel;
        const plat::Pixel middle = shown(40, 30);
        EXPECT_NEAR(plat::pixelRed(middle), plat::pixelRed(inPerspective), 2) << mode;
        EXPECT_NEAR(plat::pixelGreen(middle), plat::pixelGreen(inPerspective), 2) << mode;
        EXPECT_NEAR(plat::pixelBlue(middle), plat::pixelBlue(inPerspective), 2) << mode;
        toggle();
        view->getViewState().setScale(20);
        view->getViewState().setObserverPosition({5, 0, 0});
    }
}

TEST_F(TovekViewProjection, APanoramaStandsForThePerspectiveViewOnly)
{
    showCard();
    view->capturePanorama();
    // A small turn: the panorama stands for the scene and draws the picture.
    view->getViewState().setObserverAttitude({0.01f, 0, 0});
    const Screen panorama = screen();
    EXPECT_NEAR(panorama.width(), 16, 3) << panorama;
    toggle();
    const Screen parallel = screen();
    EXPECT_NEAR(parallel.width(), 40, 2) << "drawn from the scene, not the panorama: " << parallel;
    toggle();
    EXPECT_TRUE(screen().pixels == panorama.pixels) << "the panorama kept for the return";
}

TEST_F(TovekViewProjection, APickFindsWhatTheParallelPictureShows)
{
    showCard();
    const float beside[2] = {15, 0};   // beside the card in perspective (8 pixels), on it parallel
    e3d::SO* part = nullptr;
    Vect3 point, normal;
    EXPECT_EQ(view->pick(beside, false, &part, &point, &normal), 0);
    EXPECT_EQ(part, nullptr);
    toggle();
    EXPECT_EQ(view->pick(beside, false, &part, &point, &normal), 0) << "no point in parallel projection";
    ASSERT_NE(part, nullptr);
    EXPECT_STREQ(part->shownObject->getName(), "CARD");
}

} // namespace
