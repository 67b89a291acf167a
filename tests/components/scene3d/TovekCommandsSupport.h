// A 3D view on a headless screen driven by command names at its execCmd input, with the probes
// of the outputs the commands speak through, and the fixture scenes of the command tests.
#pragma once

#include "Scene3dTestSupport.h"

#include "components/scene3d/TovekView.h"
#include "components/widgets/gauges/GaugesTestSupport.h"
#include "engine3d/BuiltinShapes.h"
#include "engine3d/Hooks.h"
#include "engine3d/TableShapes.h"
#include "tests/engine3d/RenderScenes.h"

#include <gtest/gtest.h>

namespace scene3d_test {

class CommandedView : public gauges_test::WidgetTest {
protected:
    // A view of that client size with probes on its event and status outputs.
    void makeView(int32_t width, int32_t height)
    {
        view = make<TovekView>("TovekView", width, height);
        status = keep(makeObj<TokenProbe>("TextSeqToken"));
        scenes = keep(makeObj<TokenProbe>("TextToken"));
        browsed = keep(makeObj<TokenProbe>("TextToken"));
        mains = keep(makeObj<TokenProbe>("StatelessToken"));
        connect(view, "statusMsg", status, "data");
        connect(view, "setSceneEv", scenes, "event");
        connect(view, "setBrowserObjEv", browsed, "event");
        connect(view, "showMainEv", mains, "event");
    }
    void TearDown() override
    {
        view = nullptr;
        WidgetTest::TearDown();
    }
    void run(const char* command) { inject(view, "execCmd", makeObj<TextTk>(Str(command))); }
    void setAux(const char* name) { inject(view, "auxObjName", makeObj<TextTk>(Str(name))); }
    // The universe becomes the view's model (the view shows its first unused object).
    void show(e3d::Universe* universe) { inject(view, "model", universeToken(universe)); }
    e3d::ViewState& state() { return view->getViewState(); }
    e3d::objet* shown() { return state().shownObject(); }
    std::string lastScene() { return dynamic_cast<TextToken*>(scenes->last())->getText().c_str(); }

    Ref<TovekView> view;
    Ref<TokenProbe> status;
    Ref<TokenProbe> scenes;
    Ref<TokenProbe> browsed;
    Ref<TokenProbe> mains;
};

// A universe whose first object is a ball of radius 1 at the origin.
inline e3d::Universe* ballUniverse()
{
    e3d::Universe* universe = newUniverse();
    e3d::createNamedObject(universe, "BALL", e3d::scenes::sphereShape(*universe));
    return universe;
}

// BRICK: the box from -1 to 1, with one parent hook and one child hook. HOUSE (the first
// unused object): a free part FLAT (BRICK scaled to 10 x 4 x 0), a part BASE and three parts
// hooked onto BASE. GARAGE: one part showing BRICK.
struct HouseScene {
    e3d::Universe* universe = newUniverse();
    e3d::objet* brick;
    e3d::objet* house;
    e3d::objet* garage;
    e3d::SO* flat;
    e3d::SO* base;
    e3d::SO* hooked[3];

    HouseScene()
    {
        brick = e3d::createNamedObject(universe, "BRICK", e3d::makeUnitBox(*universe));
        e3d::ParentHookReference* parentHook = brick->addParentHook(nullptr);
        e3d::ChildHookReference* childHook = brick->addChildHook(nullptr);
        house = universe->newObject("HOUSE", false);
        garage = universe->newObject("GARAGE", false);
        flat = house->createSO(brick);
        flat->setAxisScales({5, 2, 0});
        base = house->createSO(brick);
        for (e3d::SO*& part : hooked) {
            part = house->createSO(brick);
            EXPECT_TRUE(part->attachTo(base, parentHook, childHook));
        }
        garage->createSO(brick);
    }
};

} // namespace scene3d_test
