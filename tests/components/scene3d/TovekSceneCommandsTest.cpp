// The scene-object commands on a fixture universe (parts copied, deleted, entered and made,
// objects made and taken out) and the benchmark commands' flight and texts.
#include "TovekCommandsSupport.h"

#include "components/scene3d/commands/ViewCommands.h"

#include <cmath>
#include <regex>

namespace {

using namespace scene3d_test;

int partCount(e3d::objet* object)
{
    int count = 0;
    for (e3d::SO* part = object->firstPart(); part; part = object->partAfter(part))
        ++count;
    return count;
}

e3d::SO* lastPart(e3d::objet* object)
{
    e3d::SO* last = nullptr;
    for (e3d::SO* part = object->firstPart(); part; part = object->partAfter(part))
        last = part;
    return last;
}

class TovekSceneCommands : public CommandedView {
protected:
    void SetUp() override
    {
        CommandedView::SetUp();
        makeView(40, 30);
        show(scene.universe);
    }
    void renderNow()
    {
        view->refresh();
        view->waitForPresentation();
    }

    HouseScene scene;   // the view's model owns the universe from SetUp on
};

TEST_F(TovekSceneCommands, CopySOMovesTheSelectedPartBesideItsCopy)
{
    ASSERT_EQ(shown(), scene.house);
    state().setCurrentSO(scene.flat);
    const size_t statuses = status->count();
    run("CopySO");
    ASSERT_EQ(partCount(scene.house), 6);
    e3d::SO* copy = lastPart(scene.house);
    EXPECT_EQ(copy->shownObject, scene.brick);
    EXPECT_EQ(copy->position.x, 0);
    EXPECT_EQ(copy->axisScales.x, 5);
    EXPECT_NEAR(scene.flat->position.x, 2, 1e-5) << "0.2 x 10";
    EXPECT_NEAR(scene.flat->position.y, 0.8f, 1e-5) << "0.2 x 4";
    EXPECT_NEAR(scene.flat->position.z, 0.01f * std::sqrt(116.0f), 1e-6);
    EXPECT_EQ(state().currentSO(), scene.flat) << "the selection stays";
    EXPECT_GT(status->count(), statuses) << "invalidated";
}

TEST_F(TovekSceneCommands, HookedPartsAndNoSelectionChangeNothing)
{
    state().setCurrentSO(scene.hooked[0]);
    run("CopySO");
    EXPECT_EQ(partCount(scene.house), 5);
    EXPECT_EQ(scene.hooked[0]->position.x, 0);
    state().setCurrentSO(nullptr);
    for (const char* command : {"CopySO", "DeleteSO", "SOAccess"})
        run(command);
    EXPECT_EQ(partCount(scene.house), 5);
    EXPECT_EQ(shown(), scene.house);
}

TEST_F(TovekSceneCommands, DeleteSOSelectsTheFirstSiblingOnTheSameParent)
{
    state().setCurrentSO(scene.hooked[0]);
    const size_t browsedBefore = browsed->count();
    run("DeleteSO");
    EXPECT_EQ(partCount(scene.house), 4);
    EXPECT_EQ(state().currentSO(), scene.hooked[1]);
    EXPECT_GT(browsed->count(), browsedBefore) << "the selection announced";
    state().setCurrentSO(scene.flat);
    run("DeleteSO");
    EXPECT_EQ(partCount(scene.house), 3);
    EXPECT_EQ(state().currentSO(), nullptr) << "an unhooked part leaves no selection";
    state().setCurrentSO(scene.base);
    run("DeleteSO");
    EXPECT_EQ(partCount(scene.house), 0) << "the base goes with the parts hooked on it";
}

TEST_F(TovekSceneCommands, SOAccessShowsThePlacedObject)
{
    state().setCurrentSO(scene.base);
    run("SOAccess");
    EXPECT_EQ(shown(), scene.brick);
    EXPECT_EQ(lastScene(), "BRICK");
    EXPECT_STREQ(dynamic_cast<TextToken*>(browsed->last())->getText().c_str(), "BRICK");
}

struct CreateObjectCase {
    std::vector<const char*> existing;
    const char* made;
};

TEST_F(TovekSceneCommands, CreateObjectNumbersAfterTheLargestNumber)
{
    const CreateObjectCase cases[] = {
        {{}, "OBJECT1"},
        {{"OBJECT1", "OBJECT7"}, "OBJECT8"},
        {{"OBJECT"}, "OBJECT1"},
        {{"OBJECT3", "OBJECTX", "OBJECTS12"}, "OBJECT4"},
    };
    for (const CreateObjectCase& c : cases) {
        e3d::Universe* universe = newUniverse();
        for (const char* name : c.existing)
            universe->newObject(name, false);
        show(universe);
        run("CreateObject");
        ASSERT_TRUE(shown()) << c.made;
        EXPECT_STREQ(shown()->getName(), c.made);
        EXPECT_EQ(lastScene(), c.made);
        EXPECT_EQ(universe->findObject(c.made), shown());
    }
}

TEST_F(TovekSceneCommands, RemoveObjectTakesAnUnusedObjectOut)
{
    setAux("BRICK");
    run("RemoveObject");
    run("DestroyObject");
    EXPECT_TRUE(scene.universe->findObject("BRICK")) << "placed by parts: never removed";
    EXPECT_EQ(mains->count(), 0u);
    setAux("garage");   // names compare in upper case
    run("RemoveObject");
    EXPECT_FALSE(scene.universe->findObject("GARAGE"));
    EXPECT_EQ(shown(), scene.house) << "another object went";
    EXPECT_EQ(mains->count(), 1u);
    renderNow();   // the view renders HOUSE, then loses it
    setAux("house");
    run("RemoveObject");
    renderNow();
    EXPECT_FALSE(scene.universe->findObject("HOUSE"));
    EXPECT_TRUE(scene.universe->findObject("BRICK")) << "removal alone leaves the placed objects";
    EXPECT_EQ(shown(), nullptr) << "the shown object went: the view shows nothing";
    EXPECT_EQ(mains->count(), 2u);
    for (const char* missing : {"", "NOBODY"}) {
        setAux(missing);
        run("RemoveObject");
    }
    EXPECT_EQ(mains->count(), 2u);
}

TEST_F(TovekSceneCommands, DestroyObjectTakesThePlacedObjectsNoLongerUsed)
{
    renderNow();
    setAux("HOUSE");
    run("DestroyObject");
    renderNow();
    EXPECT_FALSE(scene.universe->findObject("HOUSE"));
    EXPECT_TRUE(scene.universe->findObject("BRICK")) << "the garage still places it";
    EXPECT_EQ(shown(), nullptr);
    setAux("GARAGE");
    run("DestroyObject");
    EXPECT_FALSE(scene.universe->findObject("GARAGE"));
    EXPECT_FALSE(scene.universe->findObject("BRICK"));
    EXPECT_EQ(mains->count(), 2u);
}

TEST_F(TovekSceneCommands, CreateSOPlacesTheNamedObjectInACompositeObject)
{
    setAux("BRICK");
    run("CreateSO");
    ASSERT_EQ(partCount(scene.house), 6);
    EXPECT_EQ(lastPart(scene.house)->shownObject, scene.brick);
    EXPECT_EQ(state().currentSO(), lastPart(scene.house));
    // The object's own name would make a cycle: no part, but the view is invalidated.
    setAux("HOUSE");
    const size_t statuses = status->count();
    run("CreateSO");
    EXPECT_EQ(partCount(scene.house), 6);
    EXPECT_GT(status->count(), statuses);
    // An object that holds HOUSE would make one too.
    setAux("GARAGE");
    run("CreateSO");
    e3d::objet* garage = dynamic_cast<e3d::objet*>(scene.universe->findObject("GARAGE"));
    state().setCurrentSO(lastPart(scene.house));
    run("SOAccess");
    EXPECT_EQ(shown(), garage);
    setAux("HOUSE");
    run("CreateSO");
    EXPECT_EQ(partCount(garage), 1) << "HOUSE holds GARAGE: a cycle";
    // A basic object (it has a shape) takes no parts.
    state().setCurrentSO(garage->firstPart());
    run("SOAccess");
    ASSERT_EQ(shown(), scene.brick);
    setAux("GARAGE");
    run("CreateSO");
    EXPECT_EQ(partCount(scene.brick), 0);
}

TEST_F(TovekSceneCommands, CreateSOIntoAnEmptyObjectShowsItAnew)
{
    run("CreateObject");
    e3d::objet* made = shown();
    ASSERT_STREQ(made->getName(), "OBJECT1");
    const size_t scenesBefore = scenes->count();
    setAux("BRICK");
    run("CreateSO");
    ASSERT_EQ(partCount(made), 1);
    EXPECT_EQ(state().currentSO(), made->firstPart());
    EXPECT_EQ(scenes->count(), scenesBefore + 1) << "shown anew";
    EXPECT_GT(state().observerPosition.x, 0) << "fitted to the new extent";
    setAux("");
    run("CreateSO");
    EXPECT_EQ(partCount(made), 1);
}

TEST_F(TovekSceneCommands, NothingShownNothingDone)
{
    inject(view, "model", makeObj<UniTk>(newUniverse()));
    ASSERT_EQ(shown(), nullptr);
    setAux("BRICK");
    for (const char* command : {"CopySO", "DeleteSO", "SOAccess", "CreateSO", "NewPanPic", "SetBenchStart",
                                "SetBenchEnd", "BenchmarkCmd"})
        run(command);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(view->frameCount(), 0);
}

// --- benchmark -----------------------------------------------------------------------------------

// A view whose every redraw is recorded.
class FlightRecorderView : public TovekView {
    VN_OBJ(FlightRecorderView)
public:
    void refreshView() override
    {
        azimuths.push_back(getViewState().observerAttitude.x);
        positions.push_back(getViewState().observerPosition.x);
        TovekView::refreshView();
    }
    std::vector<float> azimuths;
    std::vector<float> positions;
};

class TovekBenchmark : public CommandedView {
protected:
    void SetUp() override
    {
        CommandedView::SetUp();
        makeView(40, 30);
        universe = ballUniverse();
        show(universe);
        state().setObserverPosition({6, 0, 0});
    }
    // The flight from the view's state to an observer 2 units further, 60 frames.
    void recordFlight()
    {
        state().setFocalDistance(300);
        run("SetBenchStart");
        state().setObserverPosition({8, 0, 0});
        state().setObserverAttitude({0, 0.1f, 0});
        run("SetBenchEnd");
    }
    std::string statusText() { return view->statusText().c_str(); }

    e3d::Universe* universe = nullptr;
};

TEST_F(TovekBenchmark, StartAndEndAreRecordedInTheUniverse)
{
    const int32_t stamp = universe->stamp;
    recordFlight();
    const e3d::UniverseSettings& record = universe->settings;
    EXPECT_EQ(record.focalDist, 300);
    EXPECT_EQ(record.startPos.x, 6);
    EXPECT_EQ(record.lastPos.x, 8);
    EXPECT_EQ(record.lastObsOrt.y, 0.1f);
    EXPECT_EQ(record.nrOfFrames, 60);
    EXPECT_EQ(universe->stamp, stamp) << "the change stamp is not touched";
    state().setFocalDistance(200);
    run("SetBenchEnd");
    EXPECT_EQ(record.focalDist, 300) << "the end keeps the focal distance";
}

TEST_F(TovekBenchmark, NoFramesNoRun)
{
    const int frames = view->frameCount();
    run("BenchmarkCmd");
    EXPECT_EQ(view->frameCount(), frames);
    EXPECT_EQ(statusText(), "");
}

TEST_F(TovekBenchmark, AnOfficialRunNamesTheFileAndTheMode)
{
    inject(view, "vbSynchro", makeObj<BoolTk>(false));
    recordFlight();
    universe->setFileInfo(Str("ball.uni"), universe->stamp);
    const int frames = view->frameCount();
    run("BenchmarkCmd");
    EXPECT_EQ(view->frameCount() - frames, 60);
    const std::string text = statusText();
    EXPECT_TRUE(std::regex_match(text, std::regex("ball\\.uni / flat \\[ Tovek 1\\.1\\.9 \\] \n"
                                                  "average frame rate :  [^ ]+ fps\n")))
        << text;
    // At the end of the flight, with the benchmark's settings.
    EXPECT_EQ(state().observerPosition.x, 8);
    EXPECT_EQ(state().focalDistance, 300);
    EXPECT_EQ(state().clipDistance, 0.001f);
    EXPECT_EQ(state().detailLevel, 10);
    // Without a file name: the mode alone.
    universe->setFileInfo(Str(), universe->stamp);
    run("BenchmarkCmd");
    EXPECT_EQ(statusText().rfind("flat [ Tovek 1.1.9 ] \naverage frame rate :  ", 0), 0u) << statusText();
}

TEST_F(TovekBenchmark, AChangedUniverseOrVerticalSynchronisationIsNotOfficial)
{
    recordFlight();
    universe->setFileInfo(Str("ball.uni"), universe->stamp);
    run("BenchmarkCmd");   // paced by the vertical blank: a sixtieth of a second a frame on the test clock
    std::smatch rate;
    const std::string text = statusText();
    ASSERT_TRUE(std::regex_match(text, rate, std::regex("non-official benchmark\naverage frame rate :  ([0-9.]+) fps\n")))
        << text;
    EXPECT_NEAR(std::stod(rate[1]), 60, 2) << "the first frame waits for the next blank only";
    inject(view, "vbSynchro", makeObj<BoolTk>(false));
    markChanged(*universe);
    run("BenchmarkCmd");
    EXPECT_EQ(statusText().rfind("non-official benchmark\naverage frame rate :  ", 0), 0u) << statusText();
}

class TovekBenchmarkFlight : public CommandedView {
protected:
    void TearDown() override
    {
        recorder = nullptr;
        CommandedView::TearDown();
    }
    Ref<FlightRecorderView> recorder;
};

TEST_F(TovekBenchmarkFlight, StepsInterpolateEachValueLinearly)
{
    recorder = makeObj<FlightRecorderView>();
    recorder->createWindow(plat::testing::makeWindow(nullptr, plat::ws::child | plat::ws::visible, {0, 0, 20, 15}, parent),
                           nullptr);
    pump();
    e3d::Universe* universe = ballUniverse();
    inject(recorder, "model", universeToken(universe));
    e3d::UniverseSettings& record = universe->settings;
    record.startObsOrt = {350 * 0.0174532924f, 0, 0, 0};
    record.lastObsOrt = {10 * 0.0174532924f, 0, 0, 0};
    record.startPos = {4, 0, 0, 0};
    record.lastPos = {6, 0, 0, 0};
    record.nrOfFrames = 3;
    recorder->executeCommand(Str("BenchmarkCmd"));
    ASSERT_EQ(recorder->azimuths.size(), 3u);
    EXPECT_NEAR(recorder->azimuths[1] / 0.0174532924f, 180, 1e-3) << "across 180 degrees, not across 0";
    EXPECT_EQ(recorder->positions, (std::vector<float>{4, 5, 6}));
    record.nrOfFrames = 1;
    recorder->azimuths.clear();
    recorder->positions.clear();
    recorder->executeCommand(Str("BenchmarkCmd"));
    EXPECT_EQ(recorder->positions, std::vector<float>{4}) << "one frame at the start values";
}

} // namespace
