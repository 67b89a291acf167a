// The lamps of a scene for the realistic renderer: one SpotLight record per lamp and share,
// collected from the shown object and every object below it in the depth-first order of the
// part tree, in world space. A lamp that casts shadows and has a soft ratio r splits into an
// unshadowed entry of share r and a shadowed entry of share 1 - r. The view fills its scene
// set-up's lamp list on the user-interface thread before it renders; the shaders only read it.
#pragma once

#include "engine3d/Node.h"
#include "engine3d/VectMath.h"

#include <cstdint>

namespace vn::e3d {

class LightSource;
class SceneSetup;
class TovColor;
class ViewState;
class objet;

class SpotLight : public Node {
public:
    Vect4 position;          // the lamp frame's translation, w = 0
    Vect4 colour;            // lamp colour x intensity x share, w = 0
    float range = 0;         // the light's range times the mean scale of the frame above the lamp
    float attenuation2 = 0;
    float attenuation1 = 0;
    float attenuation0 = 0;
    LightSource* parameters = nullptr;
    Transform3 frame;        // the lamp part's frame in world space
    uint8_t shadow = 0;
    uint8_t spot = 0;
};

// Appends the entries of the object and of every object below it. colourObject is the colour
// of the part that led here (null at the top); frame places the object in world space and
// scaleFrame is the frame of the object that holds that part (the identity at the top).
void collectLampEntries(NodeList& entries, objet* object, TovColor* colourObject, const Transform3& frame,
                        const Transform3& scaleFrame);

// The entries of the view's shown object into the list, from the identity frame.
void collectWithIdentity(const ViewState& view, NodeList& entries);

} // namespace vn::e3d
