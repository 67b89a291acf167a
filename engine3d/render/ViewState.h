// The observer's view of a scene. ViewState is a plain value: where the observer stands and
// looks, the focal distance, the orthographic scale, the detail level, the near clipping
// distance, the shown object with its attitude, the selected part, the rendering mode and the
// settings the 3D view keeps with them (the aux fields). The 3D view keeps several copies and
// renders again when the current one no longer equals the last rendered one (operator==). Every
// setter clamps its value into a fixed range (kViewRanges) and ignores NaN.
//
// Frames (world space has z up): the observer frame has x to the right, y up and z forward, a
// left-handed frame. observerAttitudeMatrix turns an attitude (azimuth, elevation, roll) into the
// world-to-observer rotation whose rows are the observer's right, up and forward axes in world
// coordinates; the attitude names the direction from the looked-at point back to the observer.
// objectAttitudeMatrix (VectMath.h) turns the shown object's attitude into its object-to-world
// rotation; the object stands at the world origin.
#pragma once

#include "core/Str.h"
#include "core/ValueTypes.h"
#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

class Node;
class RenderingConfig;
class SO;
class objet;

enum RenderingMode : int32_t {
    kWireframeMode = 0,
    kSolidMode = 1,
    kRealisticMode = 2,
    kRealisticSpotsMode = 3,
};

// A closed range; clamp leaves NaN as it is (both comparisons fail).
struct FloatRange {
    float minimum;
    float maximum;

    void clamp(float& value) const
    {
        if (value < minimum)
            value = minimum;
        else if (value > maximum)
            value = maximum;
    }
};

// The clamping ranges of the view state's setters.
struct ViewRanges {
    FloatRange position{-1e13f, 1e13f};
    FloatRange observerAngle{-1e6f, 1e6f};
    FloatRange focalDistance{125, 500};
    FloatRange objectAngle{-1e6f, 1e6f};
    FloatRange scale{1e-8f, 1e8f};
    FloatRange detailLevel{1e-6f, 1e6f};
    FloatRange clipDistance{1e-6f, 1e13f};
};
inline constexpr ViewRanges kViewRanges{};

// What the wireframe drawing and the visibility solver take of the projection: pixels per unit
// of sideways offset at unit depth, its negative, and 1 for an orthographic view.
struct ProjectionParams {
    float factor = 0;
    float negFactor = 0;
    int32_t orthographic = 0;
};

class ViewState {
public:
    ViewState() = default;

    // The table's defaults for the observer, the object attitude, the projection and the aux
    // settings; the clip distance fitted to a shown object. The selection, the browse cursors,
    // auxWord, the shown object and auxValue4 stay.
    void reset();

    // Setters: clamp into kViewRanges; a NaN leaves the old value.
    void setObserverPosition(const Vect3& position);
    void setObserverAttitude(const Vect3& attitude);
    // Replaces one angle (0 azimuth, 1 elevation, 2 roll; other indexes are ignored).
    void setObserverAttitudeAxis(uint8_t index, float angle);
    void setFocalDistance(float distance);
    void setObjectAttitude(const Vect3& attitude);
    void setObjectAttitudeAxis(uint8_t index, float angle);
    void setScale(float value);
    void setDetailLevel(float value);
    void setClipDistance(float distance);
    // With an object shown: clip distance = its bounding radius x 2e-6, clamped.
    void updateClipFromObject();

    // Shows the object (none allowed): its first part becomes the selection (unless the
    // application is locked and the part is locked) and the browse cursors take the first nodes
    // of its hot spots, hot segments, parent hooks and child hooks.
    void setShownObject(objet* object);
    objet* shownObject() const { return m_shownObject; }
    // None is stored instead when the application is locked and the part is none or locked.
    void setCurrentSO(SO* part);
    // None when no object is shown or the shown object is a proxy not loaded yet.
    SO* currentSO() const;
    Node* browseCursor(int index) const { return m_browseCursors[index]; }

    void setPerspective(bool on);

    // focalDistance x the larger picture side x 0.002.
    float projectionFactor(const Dims& picture) const;
    ProjectionParams projection(const Dims& picture) const;
    // World to observer (rows right, up, forward).
    Matrix3 observerRotationMatrix() const;
    // Observer to world: the transpose; its columns are right, up and forward.
    Matrix3 observerRotation() const;
    Matrix3 objectRotation() const;
    // p -> R (M p) - R observerPosition: shown object to observer frame.
    Transform3 objectToViewTransform() const;
    // Turns the observer towards a point given in the observer frame; the roll becomes 0.
    void turnObserverTowards(const Vect3& point, bool keepElevation, bool keepAzimuth);
    // Near and far distances of a render: the clip distance, and no far limit.
    void depthRange(const RenderingConfig* config, float out[2]) const;
    // The lower-case name of the rendering mode ("" for an unknown mode).
    Str renderingModeName() const;

    // Exact comparison of everything a picture depends on (auxFlag2, auxValue4 and
    // projectionChanged are left out).
    bool operator==(const ViewState& other) const;
    bool operator!=(const ViewState& other) const { return !(*this == other); }

    // Fields in their order; those with setters are written through them.
    Vect4 observerPosition{200, 0, 0, 0};
    Vect4 observerAttitude;     // azimuth, elevation, roll (radians)
    float focalDistance = 250;
    Vect4 objectAttitude;       // radians
    float scale = 1;            // orthographic scale
    float detailLevel = 10;     // pixels
    float clipDistance = 0.001f;

private:
    SO* m_currentSO = nullptr;
    Node* m_browseCursors[4] = {nullptr, nullptr, nullptr, nullptr};

public:
    int32_t auxWord = 0;
    uint8_t perspective = 1;
    int32_t renderingMode = kSolidMode;

private:
    objet* m_shownObject = nullptr;

public:
    int32_t auxValue1 = 0;
    int32_t auxValue2 = 0;
    int32_t auxMode = 0;        // 2 for true, 0 for false
    uint8_t auxFlag1 = 0;
    int32_t auxValue3 = 0;
    uint8_t auxFlag2 = 0;
    Vect3 auxPoint;
    int32_t auxValue4 = 0;
    float auxFactor1 = 10;
    float auxFactor2 = 10;
    uint8_t projectionChanged = 0;   // set by setPerspective
};

// Rows: right = (-cA sE sR - sA cR, cA cR - sA sE sR, sR cE), up = (sA sR - cA sE cR,
// -cA sR - sA sE cR, cR cE), forward = (-cA cE, -sA cE, -sE).
Matrix3 observerAttitudeMatrix(const Vect3& attitude);
// The inverse of objectAttitudeMatrix.
Vect3 objectAttitudeFromMatrix(const Matrix3& m);
// The observer attitude (roll 0) whose forward axis is the unit direction.
Vect3 attitudeFromDirection(const Vect3& direction);
// R = observerAttitudeMatrix, t = -(R position).
Transform3 worldToObserverTransform(const ViewState& view);
// objectToViewTransform for explicit values.
Transform3 makeViewTransform(const Vect3& position, const Vect3& observerAttitude, const Vect3& objectAttitude);

// An orthographic view's camera space: the view transform scaled by the view's scale, so that
// a camera unit is a pixel (R and t multiplied by the scale).
Transform3 scaledTransform(const Transform3& transform, float scale);

// "Wireframe", "Solid", "Realistic", "RealisticSpots" give 0 to 3 (exact case); anything else 1.
int parseRenderingMode(const Str& text);
// Those texts, "UnknownRM" for any other value.
Str renderingModeText(int mode);

inline Vect3 toVect3(const Vect4& v) { return {v.x, v.y, v.z}; }

} // namespace vn::e3d
