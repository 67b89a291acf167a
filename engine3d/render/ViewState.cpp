#include "engine3d/render/ViewState.h"

#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/SceneSetup.h"

#include <cmath>
#include <cstring>

namespace vn::e3d {

namespace {

constexpr float kPi = 3.14159265358979f;

// Stores the value clamped into the range, unless it is NaN.
void setClamped(float& field, float value, const FloatRange& range)
{
    if (std::isnan(value))
        return;
    range.clamp(value);
    field = value;
}

void setClamped(Vect4& field, const Vect3& value, const FloatRange& range)
{
    setClamped(field.x, value.x, range);
    setClamped(field.y, value.y, range);
    setClamped(field.z, value.z, range);
}

void setAxis(Vect4& field, uint8_t index, float angle, const FloatRange& range)
{
    if (index > 2)
        return;
    Vect3 angles = toVect3(field);
    (&angles.x)[index] = angle;
    setClamped(field, angles, range);
}

// atan(s / e), a half turn more when e < 0; a quarter turn times the sign of s when e is 0.
float angleOf(float s, float e)
{
    if (e == 0)
        return s > 0 ? kPi / 2 : s < 0 ? -kPi / 2 : 0;
    float angle = std::atan(s / e);
    return e < 0 ? angle + kPi : angle;
}

struct RenderingModeNames {
    const char* text;
    const char* name;
};
constexpr RenderingModeNames kModeNames[] = {
    {"Wireframe", "wireframe"},
    {"Solid", "flat"},
    {"Realistic", "textured"},
    {"RealisticSpots", "realistic"},
};

bool isLockedPart(const SO* part) { return !part || part->lockedCatcher; }

// R = the observer attitude's matrix, t = -(R position).
Transform3 worldToObserver(const Vect3& position, const Vect3& attitude)
{
    Transform3 out;
    out.r = observerAttitudeMatrix(attitude);
    Vect4 moved = out.r.apply(toVect4(position));
    out.t = {-moved.x, -moved.y, -moved.z, 0};
    return out;
}

} // namespace

// ---- setters -----------------------------------------------------------------------------

void ViewState::reset()
{
    // The defaults lie inside their ranges.
    observerPosition = {200, 0, 0, 0};
    observerAttitude = {};
    objectAttitude = {};
    focalDistance = 250;
    scale = 1;
    detailLevel = 10;
    clipDistance = 0.001f;
    updateClipFromObject();
    auxValue3 = 0;
    auxFlag2 = 0;
    auxPoint = {};
    auxFactor1 = 10;
    auxFactor2 = 10;
    perspective = 1;
    renderingMode = kSolidMode;
    auxValue1 = 0;
    auxValue2 = 0;
    auxMode = 0;
    auxFlag1 = 0;
    projectionChanged = 0;
}

void ViewState::setObserverPosition(const Vect3& position)
{
    setClamped(observerPosition, position, kViewRanges.position);
}

void ViewState::setObserverAttitude(const Vect3& attitude)
{
    setClamped(observerAttitude, attitude, kViewRanges.observerAngle);
}

void ViewState::setObserverAttitudeAxis(uint8_t index, float angle)
{
    setAxis(observerAttitude, index, angle, kViewRanges.observerAngle);
}

void ViewState::setFocalDistance(float distance) { setClamped(focalDistance, distance, kViewRanges.focalDistance); }

void ViewState::setObjectAttitude(const Vect3& attitude)
{
    setClamped(objectAttitude, attitude, kViewRanges.objectAngle);
}

void ViewState::setObjectAttitudeAxis(uint8_t index, float angle)
{
    setAxis(objectAttitude, index, angle, kViewRanges.objectAngle);
}

void ViewState::setScale(float value) { setClamped(scale, value, kViewRanges.scale); }

void ViewState::setDetailLevel(float value) { setClamped(detailLevel, value, kViewRanges.detailLevel); }

void ViewState::setClipDistance(float distance) { setClamped(clipDistance, distance, kViewRanges.clipDistance); }

void ViewState::updateClipFromObject()
{
    if (m_shownObject)
        setClipDistance(m_shownObject->boundingRadius() * 2e-6f);
}

// ---- shown object and selection ------------------------------------------------------------

void ViewState::setShownObject(objet* object)
{
    m_shownObject = object;
    m_currentSO = nullptr;
    std::memset(m_browseCursors, 0, sizeof m_browseCursors);
    if (!object)
        return;
    object->ensureLoaded();
    if (SO* first = object->firstPart()) {
        if (!(theApplication()->isLocked() && isLockedPart(first)))
            m_currentSO = first;
    }
    const NodeList* lists[4] = {&object->hotSpots, &object->hotSegments, &object->parentHooks, &object->childHooks};
    for (int i = 0; i < 4; ++i) {
        object->ensureLoaded();
        m_browseCursors[i] = lists[i]->first();
    }
}

void ViewState::setCurrentSO(SO* part)
{
    m_currentSO = theApplication()->isLocked() && isLockedPart(part) ? nullptr : part;
}

SO* ViewState::currentSO() const
{
    if (!m_shownObject || m_shownObject->proxy)
        return nullptr;
    return m_currentSO;
}

void ViewState::setPerspective(bool on)
{
    perspective = on ? 1 : 0;
    projectionChanged = 1;
}

// ---- projection and transforms -------------------------------------------------------------

float ViewState::projectionFactor(const Dims& picture) const
{
    return focalDistance * float(picture.width > picture.height ? picture.width : picture.height) * 0.002f;
}

ProjectionParams ViewState::projection(const Dims& picture) const
{
    float factor = projectionFactor(picture);
    return {factor, -factor, perspective ? 0 : 1};
}

Matrix3 ViewState::observerRotationMatrix() const { return observerAttitudeMatrix(toVect3(observerAttitude)); }

Matrix3 ViewState::observerRotation() const
{
    Matrix3 forward = observerRotationMatrix();
    Matrix3 transposed;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            transposed.m[r][c] = forward.m[c][r];
    return transposed;
}

Matrix3 ViewState::objectRotation() const { return objectAttitudeMatrix(toVect3(objectAttitude)); }

Transform3 ViewState::objectToViewTransform() const
{
    return makeViewTransform(toVect3(observerPosition), toVect3(observerAttitude), toVect3(objectAttitude));
}

void ViewState::turnObserverTowards(const Vect3& point, bool keepElevation, bool keepAzimuth)
{
    Matrix3 r = observerRotationMatrix();
    Vect3 d{r.m[0][0] * point.x + r.m[1][0] * point.y + r.m[2][0] * point.z,
            r.m[0][1] * point.x + r.m[1][1] * point.y + r.m[2][1] * point.z,
            r.m[0][2] * point.x + r.m[1][2] * point.y + r.m[2][2] * point.z};
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length > 0)
        d = {d.x / length, d.y / length, d.z / length};
    Vect3 attitude = attitudeFromDirection(d);
    if (keepElevation)
        attitude.y = observerAttitude.y;
    if (keepAzimuth)
        attitude.x = observerAttitude.x;
    attitude.z = 0;
    kViewRanges.observerAngle.clamp(attitude.x);
    kViewRanges.observerAngle.clamp(attitude.y);
    observerAttitude = {attitude.x, attitude.y, 0, 0};
}

void ViewState::depthRange(const RenderingConfig*, float out[2]) const
{
    out[0] = clipDistance;
    out[1] = kNoFarLimit;
}

Str ViewState::renderingModeName() const
{
    if (renderingMode < 0 || renderingMode > 3)
        return Str();
    return Str(kModeNames[renderingMode].name);
}

bool ViewState::operator==(const ViewState& o) const
{
    auto same3 = [](const Vect4& a, const Vect4& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    return same3(observerPosition, o.observerPosition) && same3(observerAttitude, o.observerAttitude) &&
           focalDistance == o.focalDistance && same3(objectAttitude, o.objectAttitude) && scale == o.scale &&
           detailLevel == o.detailLevel && clipDistance == o.clipDistance && auxWord == o.auxWord &&
           m_currentSO == o.m_currentSO && std::memcmp(m_browseCursors, o.m_browseCursors, sizeof m_browseCursors) == 0 &&
           perspective == o.perspective && renderingMode == o.renderingMode && m_shownObject == o.m_shownObject &&
           auxValue1 == o.auxValue1 && auxValue2 == o.auxValue2 && (auxMode != 0) == (o.auxMode != 0) &&
           auxFlag1 == o.auxFlag1 && auxValue3 == o.auxValue3 && auxPoint == o.auxPoint &&
           auxFactor1 == o.auxFactor1 && auxFactor2 == o.auxFactor2;
}

// ---- attitude matrices ---------------------------------------------------------------------

Matrix3 observerAttitudeMatrix(const Vect3& a)
{
    float cA = std::cos(a.x), sA = std::sin(a.x);
    float cE = std::cos(a.y), sE = std::sin(a.y);
    float cR = std::cos(a.z), sR = std::sin(a.z);
    Matrix3 m;
    m.m[0][0] = -cA * sE * sR - sA * cR;
    m.m[0][1] = cA * cR - sA * sE * sR;
    m.m[0][2] = sR * cE;
    m.m[1][0] = sA * sR - cA * sE * cR;
    m.m[1][1] = -cA * sR - sA * sE * cR;
    m.m[1][2] = cR * cE;
    m.m[2][0] = -cA * cE;
    m.m[2][1] = -sA * cE;
    m.m[2][2] = -sE;
    return m;
}

Vect3 objectAttitudeFromMatrix(const Matrix3& m)
{
    float b1 = float(clampedAsin(m.m[2][0]));
    float c = std::cos(b1);
    if (c != 0) {
        float b0 = angleOf(m.m[1][0] / c, m.m[0][0] / c);
        float b2 = angleOf(m.m[2][1] / c, m.m[2][2] / c);
        return {b0, b1, b2};
    }
    return {angleOf(-m.m[0][1], m.m[1][1]), b1, 0};
}

Vect3 attitudeFromDirection(const Vect3& d)
{
    float elevation = float(clampedAsin(-d.z));
    float c = std::cos(elevation);
    float azimuth = 0;
    if (c != 0)
        azimuth = angleOf(-d.y / c, -d.x / c);
    return {azimuth, elevation, 0};
}

Transform3 worldToObserverTransform(const ViewState& view)
{
    return worldToObserver(toVect3(view.observerPosition), toVect3(view.observerAttitude));
}

Transform3 makeViewTransform(const Vect3& position, const Vect3& observerAttitude, const Vect3& objectAttitude)
{
    Transform3 object;
    object.r = objectAttitudeMatrix(objectAttitude);
    Transform3 out;
    out.compose(object, worldToObserver(position, observerAttitude));
    return out;
}

Transform3 scaledTransform(const Transform3& transform, float scale)
{
    Transform3 out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out.r.m[r][c] = transform.r.m[r][c] * scale;
    out.t = {transform.t.x * scale, transform.t.y * scale, transform.t.z * scale, 0};
    return out;
}

// ---- rendering mode names ------------------------------------------------------------------

int parseRenderingMode(const Str& text)
{
    for (int mode = 0; mode < 4; ++mode)
        if (std::strcmp(text.c_str(), kModeNames[mode].text) == 0)
            return mode;
    return kSolidMode;
}

Str renderingModeText(int mode)
{
    if (mode < 0 || mode > 3)
        return Str("UnknownRM");
    return Str(kModeNames[mode].text);
}

} // namespace vn::e3d
