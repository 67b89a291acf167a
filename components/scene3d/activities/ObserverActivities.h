// The activities that move and turn the observer and change the view's parameters (focal and
// clip distance, detail level, orthographic scale), and the two that draw on the view window
// while the button is held: a measuring line and a zooming rectangle.
#pragma once

#include "components/scene3d/activities/TovekActivities.h"
#include "core/Col24.h"
#include "core/Type.h"
#include "core/ValueTypes.h"
#include "engine3d/VectMath.h"
#include "engine3d/render/ViewState.h"

namespace vn {

// Vertical motion moves along the viewing axis; a click moves half-way to the picked point.
class ObsMove : public TovekActionActivity {
    VN_OBJ(ObsMove)
public:
    ObsMove() : TovekActionActivity(StepKind::SceneLength) {}
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;
};

// Moves in the plane facing the view; a click moves onto the picked point (or pans).
class ObsFrontMove : public TovekActionActivity {
    VN_OBJ(ObsFrontMove)
public:
    ObsFrontMove() : TovekActionActivity(StepKind::SceneLength) {}
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;
};

// Orbits around the point chosen by the last click (the world origin on a miss).
class ObsOrbit : public TovekActionActivity {
    VN_OBJ(ObsOrbit)
public:
    ObsOrbit() : TovekActionActivity(StepKind::Angle) {}
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    void startAction(Ref<ITovekView> view) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;

    e3d::Vect4 orbitCentre;
};

// The turning activities: a click aims the observer at the picked point; a drag turns it in
// place, subtracting the offset from the snapshot's angles.
class ObsTurnBase : public TovekActionActivity {
public:
    ObsTurnBase(bool turnsAzimuth, bool turnsElevation)
        : TovekActionActivity(StepKind::Angle), m_azimuth(turnsAzimuth), m_elevation(turnsElevation)
    {
    }
    bool turnsInPlace() override { return true; }
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;

private:
    bool m_azimuth;
    bool m_elevation;
};

class ObsTurn : public ObsTurnBase {
    VN_OBJ(ObsTurn)
public:
    ObsTurn() : ObsTurnBase(true, true) {}
};

class ObsHTurn : public ObsTurnBase {
    VN_OBJ(ObsHTurn)
public:
    ObsHTurn() : ObsTurnBase(true, false) {}
};

class ObsVTurn : public ObsTurnBase {
    VN_OBJ(ObsVTurn)
public:
    ObsVTurn() : ObsTurnBase(false, true) {}
};

// Horizontal motion tilts the observer; a click levels it.
class ObsTilt : public TovekActionActivity {
    VN_OBJ(ObsTilt)
public:
    ObsTilt() : TovekActionActivity(StepKind::Angle) {}
    bool turnsInPlace() override { return true; }
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;
};

// The view parameters multiplied by e to the offset: the snapshot's value of the parameter and
// the setter that clamps it, and which direction of motion counts.
class RatioActivity : public TovekActionActivity {
public:
    using Field = float e3d::ViewState::*;
    using Setter = void (e3d::ViewState::*)(float);
    RatioActivity(Field field, Setter setter, bool horizontal)
        : TovekActionActivity(StepKind::Ratio), m_field(field), m_setter(setter), m_horizontal(horizontal)
    {
    }
    void applyOffset(Ref<ITovekView> view, const float offset[2]) override;

private:
    Field m_field;
    Setter m_setter;
    bool m_horizontal;
};

class FocalDist : public RatioActivity {
    VN_OBJ(FocalDist)
public:
    FocalDist();
};

// Also a click: clips just behind the picked surface.
class ClipPlane : public RatioActivity {
    VN_OBJ(ClipPlane)
public:
    static constexpr float kBehindFactor = 1.0001f;
    ClipPlane();
    void click(Ref<ITovekView> view, const float viewPoint[2]) override;
};

class DetailLevel : public RatioActivity {
    VN_OBJ(DetailLevel)
public:
    DetailLevel();
};

class OrthoScale : public RatioActivity {
    VN_OBJ(OrthoScale)
public:
    OrthoScale();
};

// Shows the length of a line dragged on the view, in centimetres of the scene.
class OrthoMeasure : public TovekActivity {
    VN_OBJ(OrthoMeasure)
public:
    OrthoMeasure() = default;
    bool beginDrag(Ref<ITovekView> view, const int16_t pos[2]) override;
    void drag(Ref<ITovekView> view, const int16_t pos[2]) override;
    void endDrag(Ref<ITovekView> view, const int16_t pos[2], bool finish) override;

    int16_t startPoint[2] = {0, 0};
    int16_t endPoint[2] = {0, 0};
};

// Zooms the orthographic view into a dragged rectangle of at least 10 x 10 pixels.
class OrthoZoom : public TovekActivity {
    VN_OBJ(OrthoZoom)
public:
    static constexpr int16_t kSmallestBox = 10;
    OrthoZoom() = default;
    bool beginDrag(Ref<ITovekView> view, const int16_t pos[2]) override;
    void drag(Ref<ITovekView> view, const int16_t pos[2]) override;
    void endDrag(Ref<ITovekView> view, const int16_t pos[2], bool finish) override;

    Col24 frameColour{255, 255, 255};
    int16_t pressPoint[2] = {0, 0};
    bool frameDrawn = false;
    PosDims frameBox{-1, -1, 1, 1};
};

// Pans the view so that the scene point under the view point comes to the window centre
// (orthographic views).
void orthoPanTo(ITovekView& view, const float viewPoint[2]);

} // namespace vn
