#include "engine3d/render/shading/LampEntries.h"

#include "engine3d/LightSource.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/TovColor.h"
#include "engine3d/render/ViewState.h"

#include <cmath>

namespace vn::e3d {

namespace {

// A soft share below this is not worth an entry of its own.
constexpr float kLeastSoftRatio = 0.001f;

void appendEntry(NodeList& entries, const Transform3& frame, const Vect3& colour, float share, float range,
                 const float coefficients[3], LightSource* light, bool shadow)
{
    auto* entry = new SpotLight;
    entry->position = {frame.t.x, frame.t.y, frame.t.z, 0};
    entry->colour = {colour.x * share, colour.y * share, colour.z * share, 0};
    entry->range = range;
    entry->attenuation2 = coefficients[2];
    entry->attenuation1 = coefficients[1];
    entry->attenuation0 = coefficients[0];
    entry->parameters = light;
    entry->frame = frame;
    entry->frame.t.w = 0;
    entry->shadow = shadow ? 1 : 0;
    entry->spot = light->spot;
    entries.append(entry);
}

void addOwnLamp(NodeList& entries, objet& object, TovColor* colourObject, const Transform3& frame,
                const Transform3& scaleFrame)
{
    LightSource* light = object.lightRef.light;
    if (!light || !light->lighting)
        return;
    const TovColor* source = object.lightRef.lightColor ? object.lightRef.lightColor : colourObject;
    const float intensity = object.lightRef.lightIntensity;
    Vect3 colour = source ? source->color() : Vect3{1, 1, 1};
    colour = {colour.x * intensity, colour.y * intensity, colour.z * intensity};
    float range = 0, coefficients[3];
    light->getAttenuation(range, coefficients[0], coefficients[1], coefficients[2]);
    const Vect4 scaled = scaleFrame.r.apply(kUnitDiagonal);
    range *= std::sqrt(scaled.x * scaled.x + scaled.y * scaled.y + scaled.z * scaled.z);
    const float soft = light->softRatio;
    if (light->shadowsCasting && soft >= kLeastSoftRatio)
        appendEntry(entries, frame, colour, soft, range, coefficients, light, false);
    appendEntry(entries, frame, colour, 1 - soft, range, coefficients, light, light->shadowsCasting != 0);
}

} // namespace

void collectLampEntries(NodeList& entries, objet* object, TovColor* colourObject, const Transform3& frame,
                        const Transform3& scaleFrame)
{
    if (!object || !object->isLit())
        return;
    object->ensureLoaded();
    addOwnLamp(entries, *object, colourObject, frame, scaleFrame);
    object->ensureLoaded();
    for (SO* part : NodesOf<SO>(object->parts)) {
        TovColor* colour = part->color ? part->color : colourObject;
        Transform3 childFrame;
        childFrame.compose(part->upToDatePlacement(), frame);
        collectLampEntries(entries, part->shownObject, colour, childFrame, frame);
    }
}

void collectWithIdentity(const ViewState& view, NodeList& entries)
{
    collectLampEntries(entries, view.shownObject(), nullptr, kIdentityTransform, kIdentityTransform);
}

} // namespace vn::e3d
