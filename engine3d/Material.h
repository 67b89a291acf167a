// Materials of a universe: how a surface reflects and transmits light and how it is coloured
// (a colour map over a solid texture, a bump texture, or a picture projected onto it). A part
// of an object refers to a material through its own MaterialInfo, which also places the
// material relative to the part or anchors it to the universe. Setters clamp to the ranges
// below and notify the material's users (the parts that carry it) when the value changed;
// each refresh also prepares the material's derived values (picture scale inverses, the tile
// size of a new picture).
#pragma once

#include "core/ValueTypes.h"
#include "engine3d/UniNode.h"
#include "engine3d/VectMath.h"
#include "engine3d/procedural/ProjectionParmizers.h"

namespace vn::e3d {

class ColorMap;
class DPicture;
class NoiseGenerator;
class SolidTexture;
class TovColor;

class Material : public UniNode {
public:
    // The defaults, or every field of the source.
    Material(UniNodeList* owner, const Material* source);

    // Rounded to the nearest integer and clamped to [1, 10000]; modification hook first.
    void setPicTilesX(float value);
    void setPicTilesY(float value);
    void setColorMap(ColorMap* map);
    void setTexture(SolidTexture* texture);
    void setBumpsTexture(SolidTexture* texture);
    void setPicture(DPicture* picture);
    void setPicTurbulence(NoiseGenerator* generator);
    void setProjection(ProjectionParmizer* parmizer);
    void setWorkRenderCol(TovColor* color);
    // Clamped to the field's range; no modification hook.
    void setBumpiness(float value);          // [0, 1]
    void setPicScaleX(float value);          // [1e-6, 1e6]
    void setPicScaleY(float value);
    void setPicTurbulenceRatio(float value); // [0, 10000]
    void setPicTurbulenceFrequencyX(float value);   // [0.001, 1000]
    void setPicTurbulenceFrequencyY(float value);
    void setPicTurbulenceFrequencyZ(float value);
    void setScale(float value);              // [1e-10, 1e10]
    void setOffsetRatio(float value);        // [0, 1000]
    void setTiltAngle(float value);          // [0, 2 pi]
    void setSpecularReflectance(float value);// [0, 1]
    void setTransparency(float value);       // [0, 1]
    void setTranspaEdgesFactor(float value); // [0, 1]
    void setPicInterpolation(bool on);
    void setPicReplication(bool on);
    // Stores, derives highlightSharpness and notifies, always.
    void setRoughness(float radians);
    // The modification hook only (file settings a material does not keep).
    void touch();

    bool usesNoiseGenerator(const NoiseGenerator* g) const { return picTurbulence == g; }
    bool usesColorMap(const ColorMap* m) const { return colorMap == m; }
    bool usesSolidTexture(const SolidTexture* t) const { return texture == t || bumpsTexture == t; }
    bool usesPicture(const DPicture* p) const { return picture == p; }
    bool usesColour(const TovColor* c) const { return workRenderCol == c; }
    void replaceColorMap(ColorMap* old, ColorMap* replacement);
    void replaceSolidTexture(SolidTexture* old, SolidTexture* replacement);
    void replacePicture(DPicture* old, DPicture* replacement);
    // Assigns picTurbulence without notifying.
    void replaceNoiseGenerator(NoiseGenerator* old, NoiseGenerator* replacement);

    // The picture's size in pixels (its pixels loaded first); false without a picture or pixels.
    bool pictureSize(int16_t& width, int16_t& height);
    // picScaleInverse, and the tiles of a picture whose size changed.
    void prepare();

    void markUsed() override;
    bool isInUse() override;
    void refresh(int stamp) override;
    void replaceBy(UniNode* other) override;
    Material* copyInto(Universe& target) override;

    TileDims picTilesDims;
    ColorMap* colorMap = nullptr;
    SolidTexture* texture = nullptr;
    SolidTexture* bumpsTexture = nullptr;
    float bumpiness = 0.2f;
    DPicture* picture = nullptr;
    ProjectionParmizer* picProjectionType = nullptr;
    float picScales[2] = {1, 1};
    float picScaleInverse[2] = {1, 1};
    bool picInterpolation = true;
    bool picReplication = false;
    NoiseGenerator* picTurbulence = nullptr;
    float picTurbulenceRatio = 1;
    float picTurbulenceFrequencies[3] = {1, 1, 1};
    float scale = 1;
    float roughness = 0;
    TovColor* workRenderCol = nullptr;
    float offsetRatio = 0;
    float tiltAngle = 0;
    int16_t picturePixelSize[2] = {-1, -1};
    float specularReflectance = 0;
    float highlightSharpness = 0;
    float transparency = 0;
    float transpaEdgesFactor = 0.5f;   // 1 - the file's TranspaEdgesAttenuation
    float diffuseReflectance = 1;
    float specuFaceColor = 0;
    float luminosity = 0;

private:
    // roughness, and the factor k for which exp(-(k x)^2) is one half at x = roughness.
    void deriveHighlight(float radians);
    void setClamped(float& field, float value, float low, float high);
};

// A value that its owner recomputes when it is no longer valid.
class LazyObject {
public:
    virtual ~LazyObject() = default;
    virtual void reevaluate() {}

    bool valid = false;
};

// The material of one part: the material, and where it sits relative to the part (or anchored
// to the universe). Each change clears `valid`, re-evaluates and notifies the part.
class MaterialInfo : public LazyObject, public SceneHeapObject {
public:
    MaterialInfo(Refresher* ownerRefresher, Material* assigned) : owner(ownerRefresher), material(assigned) {}

    void setMaterial(Material* assigned);
    void setAbsoluteRef(bool on);
    void setMatPosition(const Vect3& position);
    void setMatAttitude(const Vect3& attitude);
    void setMatScale(float value);
    // placement = attitude rotation x scale, translation = position.
    void updatePlacement();

    Refresher* owner;
    Material* material;
    bool absoluteRef = false;
    Vect3 matPosition;
    Vect3 matAttitude;
    float matScale = 1;
    Transform3 placement = kIdentityTransform;

private:
    template <class T>
    void change(T& field, const T& value);
};

} // namespace vn::e3d
