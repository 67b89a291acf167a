// The view commands by name: their registration in order, names that make nothing or no
// command, the setting commands, and the rotaters and movers stepped by the view's idle passes.
#include "TovekCommandsSupport.h"

#include "components/scene3d/commands/ViewCommandTable.h"
#include "components/scene3d/commands/ViewCommands.h"
#include "core/Vandrel.h"
#include "platform/gui/Application.h"
#include "platform/gui/Input.h"
#include "platform/gui/WindowObject.h"
#include "ui/DDrawWrapper.h"

#include <cmath>
#include <functional>

namespace {

using namespace scene3d_test;

constexpr float kPi = 3.14159274f;
constexpr float kHalfPi = 1.57079637f;

// The turn from one angle to another, within (-pi, pi].
float turnBetween(float from, float to) { return std::remainder(to - from, 6.28318548f); }

TEST(TovekCommandTable, EveryClassInItsOrderFoundByName)
{
    const std::vector<std::string> expected = {
        "TogglePerspOrtho", "ToggleFullScreen", "ToggleIBRCmd", "ClearLog",     "LeftRotater",   "RightRotater",
        "DownRotater",      "UpRotater",        "ForwardMover", "BackwardMover", "ClearRotate",  "SetLeftRotate",
        "SetRightRotate",   "SetDownRotate",    "SetUpRotate",  "CenterView",   "ClearMove",     "SetForwardMove",
        "SetBackwardMove",  "SlowDown",         "SpeedUp",      "SetAxisX",     "SetAxisY",      "SetAxisZ",
        "InitViewPt",       "Pi1ViewPt",        "Pi2ViewPt",    "Pi3ViewPt",    "BLTViewPt",     "BRTViewPt",
        "FRTViewPt",        "FLTViewPt",        "BLBViewPt",    "BRBViewPt",    "FRBViewPt",     "FLBViewPt",
        "CopySO",           "DeleteSO",         "SOAccess",     "CreateObject", "RemoveObject",  "DestroyObject",
        "CreateSO",         "NewPanPic",        "SetBenchStart", "SetBenchEnd", "BenchmarkCmd", "LeftSpinner",
        "RightSpinner",     "SetLeftSpin",      "SetRightSpin"};
    size_t count = 0;
    const ViewCommandRow* rows = viewCommandRows(count);
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        const ViewCommandRow& row = rows[i];
        names.push_back(row.name);
        Type* record = findType(row.name);
        ASSERT_TRUE(record) << row.name;
        EXPECT_EQ(record, row.record) << row.name;
        EXPECT_STREQ(record->name(), row.name);
        Ref<Obj> made = createObjOfType(row.name);
        ASSERT_TRUE(made) << row.name;
        const bool stepObject = dynamic_cast<IObsRotater*>(made.get()) || dynamic_cast<IObsMover*>(made.get());
        EXPECT_NE(dynamic_cast<TovekCmd*>(made.get()) != nullptr, stepObject) << row.name;
        EXPECT_EQ(stepObject, (i >= 4 && i < 10) || row.name == std::string("LeftSpinner") ||
                                  row.name == std::string("RightSpinner"))
            << row.name;
    }
    EXPECT_EQ(names, expected);
    registerViewCommands();   // again: nothing changes
    for (const char* base : {"TovekCmd", "StdRotater", "StdMover", "SetActAxisCmd", "SetViewPointCmd",
                             "SetPiViewPointCmd", "CornerViewPointCmd", "ScaleSpeedCmd"})
        EXPECT_EQ(findType(base), nullptr) << base;
}

// --- the step objects alone ----------------------------------------------------------------------

struct RotationCase {
    const char* rotater;
    Vect3 from;
    float factor;
    Vect3 to;
};

TEST(TovekStepObjects, RotatersWrapAndKeepTheElevationWithinAQuarterTurn)
{
    const float twoPi = 6.28318548f;
    const RotationCase cases[] = {
        {"LeftRotater", {0.1f, 0, 0}, 0.5f, {0.6f, 0, 0}},
        {"LeftRotater", {6.2f, 0, 0}, 0.4f, {6.6f - twoPi, 0, 0}},          // azimuth wraps
        {"RightRotater", {0.1f, 0, 0}, 0.3f, {twoPi - 0.2f, 0, 0}},
        {"DownRotater", {0, 0, 0}, 0.5f, {0, 0.5f, 0}},
        {"DownRotater", {0, 1.5f, 0}, 0.5f, {0, kHalfPi, 0}},                  // stops at pi / 2
        {"DownRotater", {0, kHalfPi, 0}, 1.0f, {0, kHalfPi, 0}},
        {"DownRotater", {0, kHalfPi, 0}, 1.8f, {0, kHalfPi, 0}},               // a long pass never flips
        {"UpRotater", {0, kPi + kHalfPi, 0}, 1.8f, {0, kPi + kHalfPi, 0}},
        {"UpRotater", {0, 0, 0}, 0.25f, {0, twoPi - 0.25f, 0}},                // below 0 wraps
        {"UpRotater", {0, 4.8f, 0}, 0.5f, {0, kPi + kHalfPi, 0}},              // stops at 3 pi / 2
        {"UpRotater", {1, 0.2f, 2}, 0.1f, {1, 0.1f, 2}},                       // tilt and azimuth kept
    };
    for (const RotationCase& c : cases) {
        e3d::ViewState state;
        state.setObserverAttitude(c.from);
        Ref<Obj> made = createObjOfType(c.rotater);
        dynamic_cast<IObsRotater*>(made.get())->rotate(c.factor, state);
        EXPECT_NEAR(state.observerAttitude.x, c.to.x, 1e-5) << c.rotater << " from " << c.from.y;
        EXPECT_NEAR(state.observerAttitude.y, c.to.y, 1e-5) << c.rotater << " from " << c.from.y;
        EXPECT_NEAR(state.observerAttitude.z, c.to.z, 1e-5) << c.rotater << " from " << c.from.y;
    }
}

TEST(TovekStepObjects, MoversGoAlongTheViewingAxis)
{
    e3d::ViewState state;
    state.setObserverPosition({10, 0, 0});
    state.setObserverAttitude({kHalfPi, 0, 0});   // looking along -y
    Ref<Obj> forward = createObjOfType("ForwardMover");
    dynamic_cast<IObsMover*>(forward.get())->move(2, state);
    EXPECT_NEAR(state.observerPosition.x, 10, 1e-5);
    EXPECT_NEAR(state.observerPosition.y, -2, 1e-5);
    Ref<Obj> backward = createObjOfType("BackwardMover");
    dynamic_cast<IObsMover*>(backward.get())->move(0.5f, state);
    EXPECT_NEAR(state.observerPosition.y, -1.5f, 1e-5);
    state.setObserverPosition({1e13f, 0, 0});
    state.setObserverAttitude({0, 0, 0});   // looking along -x: backwards is +x, clamped
    dynamic_cast<IObsMover*>(backward.get())->move(1e13f, state);
    EXPECT_EQ(state.observerPosition.x, 1e13f);
}

// --- commands on a view --------------------------------------------------------------------------

class TovekCommands : public CommandedView {
protected:
    void SetUp() override
    {
        CommandedView::SetUp();
        makeView(40, 30);
    }
    IObsRotater* rotater() { return view->obsRotater.get(); }
    IObsMover* mover() { return view->obsMover.get(); }
    // One idle pass `milliseconds` after the previous one.
    void idleAfter(uint64_t milliseconds)
    {
        plat::TestClock::advance(milliseconds);
        view->onIdle(false);
    }
};

TEST_F(TovekCommands, NamesOfNoCommandDoNothing)
{
    show(ballUniverse());
    run("SetLeftRotate");
    IObsRotater* installed = rotater();
    ASSERT_TRUE(installed);
    EXPECT_STREQ(installed->getType()->name(), "LeftRotater");
    const e3d::ViewState before = state();
    for (const char* name : {"LeftRotater", "ForwardMover", "NoSuchCommand", "TextTk", "TovekView", "", "setleftrotate"})
        run(name);
    EXPECT_EQ(rotater(), installed);
    EXPECT_EQ(mover(), nullptr);
    EXPECT_TRUE(state() == before);
}

struct StepCommandCase {
    const char* command;
    const char* rotater;   // the type installed after it, "" for none, null: unchanged
    const char* mover;
};

TEST_F(TovekCommands, SetAndClearCommandsReplaceTheStepObjects)
{
    show(ballUniverse());
    const StepCommandCase cases[] = {
        {"SetLeftRotate", "LeftRotater", nullptr},   {"SetRightRotate", "RightRotater", nullptr},
        {"SetDownRotate", "DownRotater", nullptr},   {"SetUpRotate", "UpRotater", nullptr},
        {"SetForwardMove", nullptr, "ForwardMover"}, {"SetBackwardMove", nullptr, "BackwardMover"},
        {"SetLeftSpin", "LeftSpinner", nullptr},     {"SetRightSpin", "RightSpinner", nullptr},
        {"ClearRotate", "", nullptr},                {"ClearMove", nullptr, ""},
    };
    auto typeOf = [](Obj* object) { return std::string(object ? object->getType()->name() : ""); };
    for (const StepCommandCase& c : cases) {
        const std::string rotaterBefore = typeOf(rotater()), moverBefore = typeOf(mover());
        run(c.command);
        EXPECT_EQ(typeOf(rotater()), c.rotater ? c.rotater : rotaterBefore) << c.command;
        EXPECT_EQ(typeOf(mover()), c.mover ? c.mover : moverBefore) << c.command;
    }
    run("SetLeftRotate");
    IObsRotater* first = rotater();
    Ref<IObsRotater> keptAlive(first);
    run("SetLeftRotate");
    EXPECT_NE(rotater(), first) << "a fresh rotater on every execution";
    run("SetForwardMove");
    show(ballUniverse());
    EXPECT_EQ(rotater(), nullptr) << "a new object drops the step objects";
    EXPECT_EQ(mover(), nullptr);
}

TEST_F(TovekCommands, IdlePassesStepTheObserverByTheElapsedTime)
{
    show(ballUniverse());
    const float speed = view->speed();
    EXPECT_NEAR(speed, 2e-5f * std::sqrt(12.0f), 1e-6) << "2e-5 x the ball's box diagonal";
    run("SetLeftRotate");
    run("SetForwardMove");
    view->onIdle(false);
    const float azimuth = state().observerAttitude.x;
    const e3d::Vect4 at = state().observerPosition;
    idleAfter(1000);
    EXPECT_NEAR(turnBetween(azimuth, state().observerAttitude.x), 0.4f, 1e-4) << "0.0004 rad a millisecond";
    const e3d::Matrix3 axes = state().observerRotation();
    const float step = speed * 1000;
    EXPECT_NEAR(state().observerPosition.x, at.x + step * axes.at(0, 2), 1e-4);
    EXPECT_NEAR(state().observerPosition.y, at.y + step * axes.at(1, 2), 1e-4);
    // Shift: five times; the space bar a fifth of that.
    plat::injectKey(plat::vk::shift, plat::Press::Down);
    pump();
    float before = state().observerAttitude.x;
    idleAfter(100);
    EXPECT_NEAR(turnBetween(before, state().observerAttitude.x), 0.2f, 1e-4);
    plat::injectKey(plat::vk::space, plat::Press::Down);
    pump();
    before = state().observerAttitude.x;
    idleAfter(100);
    EXPECT_NEAR(turnBetween(before, state().observerAttitude.x), 0.04f, 1e-4);
    plat::injectKey(plat::vk::space, plat::Press::Up);
    plat::injectKey(plat::vk::shift, plat::Press::Up);
    pump();
    run("ClearRotate");
    before = state().observerAttitude.x;
    idleAfter(100);
    EXPECT_EQ(state().observerAttitude.x, before) << "no rotater: the attitude stays";
    // Climbing: the elevation stops at a quarter turn whatever the time.
    run("SetDownRotate");
    for (int pass = 0; pass < 50; ++pass)
        idleAfter(100);
    EXPECT_FLOAT_EQ(state().observerAttitude.y, kHalfPi);
    run("SetUpRotate");
    for (int pass = 0; pass < 100; ++pass)
        idleAfter(100);
    EXPECT_FLOAT_EQ(state().observerAttitude.y, kPi + kHalfPi);
}

// The spinners turn the shown object about its own vertical axis, wherever it points, and leave
// the observer where it is: the object goes round in place and stays in view.
TEST_F(TovekCommands, SpinnersTurnTheObjectInPlaceAboutItsVerticalAxis)
{
    auto sameVect = [](const e3d::Vect4& a, const e3d::Vect4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    show(ballUniverse());
    run("FLTViewPt");   // the object turned and tilted towards the observer
    for (auto [command, turn] : {std::pair{"SetLeftSpin", 0.4f}, std::pair{"SetRightSpin", -0.4f}}) {
        SCOPED_TRACE(command);
        run(command);
        view->onIdle(false);
        const e3d::ViewState before = state();
        idleAfter(1000);
        const e3d::Matrix3 from = before.objectRotation(), to = state().objectRotation();
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(to.at(row, 2), from.at(row, 2), 1e-5) << "the vertical axis stays";
        // The first axis turned about the vertical one by 0.0004 rad a millisecond, in the
        // spinner's sense: its sine is the vertical axis' part of first x turned.
        float cosine = 0, sine = 0;
        for (int row = 0; row < 3; ++row)
            cosine += to.at(row, 0) * from.at(row, 0);
        const float firstTurned[3] = {from.at(1, 0) * to.at(2, 0) - from.at(2, 0) * to.at(1, 0),
                                      from.at(2, 0) * to.at(0, 0) - from.at(0, 0) * to.at(2, 0),
                                      from.at(0, 0) * to.at(1, 0) - from.at(1, 0) * to.at(0, 0)};
        for (int row = 0; row < 3; ++row)
            sine += firstTurned[row] * from.at(row, 2);
        EXPECT_NEAR(std::atan2(sine, cosine), turn, 1e-3);
        EXPECT_TRUE(sameVect(state().observerPosition, before.observerPosition));
        EXPECT_TRUE(sameVect(state().observerAttitude, before.observerAttitude));
    }
    run("ClearRotate");
    const e3d::Vect4 attitude = state().objectAttitude;
    idleAfter(1000);
    EXPECT_TRUE(sameVect(state().objectAttitude, attitude)) << "no rotater: the object stays";
}

TEST_F(TovekCommands, SettingCommands)
{
    show(ballUniverse());
    Ref<TokenProbe> perspective = keep(makeObj<TokenProbe>("BooleanToken"));
    Ref<TokenProbe> axis = keep(makeObj<TokenProbe>("TextToken"));
    Ref<TokenProbe> log = keep(makeObj<TokenProbe>("TextSeqToken"));
    connect(view, "perspective", perspective, "data");
    connect(view, "actAxis", axis, "data");
    connect(view, "debugLog", log, "data");
    auto lastBool = [](TokenProbe& probe) { return dynamic_cast<BooleanToken*>(probe.last())->getValue(); };
    auto lastText = [](TokenProbe& probe) { return std::string(dynamic_cast<TextToken*>(probe.last())->getText().c_str()); };

    ASSERT_TRUE(state().perspective);
    run("TogglePerspOrtho");
    EXPECT_FALSE(state().perspective);
    EXPECT_FALSE(lastBool(*perspective));
    run("TogglePerspOrtho");
    EXPECT_TRUE(state().perspective);
    EXPECT_TRUE(lastBool(*perspective));

    for (auto [command, index, text] : {std::tuple{"SetAxisZ", 2, "AxisZ"}, {"SetAxisY", 1, "AxisY"}, {"SetAxisX", 0, "AxisX"}}) {
        run(command);
        EXPECT_EQ(view->getActAxis(), index) << command;
        EXPECT_EQ(lastText(*axis), text) << command;
    }

    const float speed = view->speed();
    run("SpeedUp");
    EXPECT_FLOAT_EQ(view->speed(), speed * 1.1f);
    run("SlowDown");
    EXPECT_NEAR(view->speed(), speed, speed * 1e-6) << "back within single precision";
    view->scaleSpeed(0);
    run("SpeedUp");
    EXPECT_EQ(view->speed(), 0.0f) << "no clamp: zero stays zero";

    state().setObserverAttitude({1.25f, 0.5f, 0.75f});
    run("CenterView");
    EXPECT_EQ(state().observerAttitude.x, 1.25f);
    EXPECT_EQ(state().observerAttitude.y, 0.0f);
    EXPECT_EQ(state().observerAttitude.z, 0.0f);

    view->getLog()->add(Str("line"));
    EXPECT_EQ(namesOf(log->last()), std::vector<std::string>{"line"});
    run("ClearLog");
    EXPECT_EQ(namesOf(log->last()), std::vector<std::string>{});

    run("ToggleIBRCmd");   // on: the frames of the image-based render are counted
    EXPECT_EQ(std::string(view->framesText().c_str()).rfind("\nrendered frames : ", 0), 0u);
    run("ToggleIBRCmd");
    EXPECT_TRUE(view->framesText().isEmpty());
}

// The perspective output follows every way the projection changes: what a wire gets at link,
// the orthographic views, a new universe shown (with or without an object), InitViewPt and the
// toggle. Each step sends the projection the view now draws with.
TEST_F(TovekCommands, ThePerspectiveOutputTellsTheProjectionDrawn)
{
    Ref<TokenProbe> perspective = keep(makeObj<TokenProbe>("BooleanToken"));
    struct Step {
        const char* what;
        std::function<void()> act;
        bool sent;
    };
    const Step steps[] = {
        {"link", [&] { connect(view, "perspective", perspective, "data"); link(); }, true},
        {"Pi1ViewPt", [&] { run("Pi1ViewPt"); }, false},
        {"a new universe", [&] { show(ballUniverse()); }, true},
        {"Pi3ViewPt", [&] { run("Pi3ViewPt"); }, false},
        {"InitViewPt", [&] { run("InitViewPt"); }, true},
        {"TogglePerspOrtho", [&] { run("TogglePerspOrtho"); }, false},
        {"a new universe with no object", [&] { show(newUniverse()); }, true},
        {"TogglePerspOrtho again", [&] { run("TogglePerspOrtho"); }, false},
        {"InitViewPt without an object", [&] { run("InitViewPt"); }, true},
        {"TogglePerspOrtho once more", [&] { run("TogglePerspOrtho"); }, false},
        {"TogglePerspOrtho back", [&] { run("TogglePerspOrtho"); }, true},
    };
    for (const Step& step : steps) {
        const size_t before = perspective->count();
        step.act();
        ASSERT_GT(perspective->count(), before) << step.what << ": nothing sent";
        EXPECT_EQ(dynamic_cast<BooleanToken*>(perspective->last())->getValue(), step.sent) << step.what;
        EXPECT_EQ(bool(state().perspective), step.sent) << step.what << ": the view draws otherwise";
    }
}

TEST_F(TovekCommands, ToggleFullScreenSwitchesAndComesBack)
{
    plat::Application application;
    plat::WindowObject mainWindow;
    plat::CreateParams params;
    params.style = plat::ws::popup | plat::ws::visible;
    params.rect = {20, 30, 420, 330};
    ASSERT_TRUE(mainWindow.create(params));
    application.setMainWindow(&mainWindow);
    ASSERT_FALSE(view->isFullScreen());
    run("ToggleFullScreen");
    EXPECT_TRUE(view->isFullScreen());
    CDirectDraw* directDraw = acquireDirectDraw();
    ASSERT_TRUE(directDraw);
    EXPECT_EQ(directDraw->getFullScreenRect(), (plat::Rect{0, 0, 640, 480})) << "a small pane: 640 x 480";
    releaseDirectDraw();
    run("ToggleFullScreen");
    EXPECT_FALSE(view->isFullScreen());
}

TEST_F(TovekCommands, FullScreenRefusedWithoutAMainWindowKeepsStatusLines)
{
    run("ToggleFullScreen");
    EXPECT_FALSE(view->isFullScreen()) << "no application main window: no full screen";
    const size_t statuses = status->count();
    view->showStatus(Str("still here"));
    EXPECT_GT(status->count(), statuses) << "the status text reaches the status output, not an overlay";
}

TEST_F(TovekCommands, ClearLogWithoutALogRaisesTheUndefinedReference)
{
    view->curDebugLog = nullptr;
    EXPECT_ANY_THROW(run("ClearLog"));
}

} // namespace
