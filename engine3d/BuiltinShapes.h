// The built-in universe of standard shapes and objects, the generator of surfaces of revolution
// and the importer settings.
//
// The built-in universe holds the marker shapes REF, SPOT, OBS and SEGM, the cube CUBE, the
// sphere ASPHERE (a revolved half circle), and two small hierarchies: BASIC_SPHERE (the sphere)
// shown by SCALABLE_SPHERE shown by MAIN_SPHERE, and the same for a cube. configureDefaultObject
// scales and dresses MAIN_SPHERE for the panoramic picture processors.
//
// revolveProfile turns a profile (a polyline of (r, z) points, r the distance from the axis)
// around the z axis into rings of vertices joined by quadrilateral faces; with smoothing it also
// gives the faces the neighbour lists from which the vertex normals are summed.
#pragma once

#include <cstdint>
#include <memory>

namespace vn::e3d {

class IMiniAppli;
class Material;
class Shape;
class SO;
class Universe;
class objet;

// Profiles hold at most this many points; halfCircleProfile at most two fewer circle points.
inline constexpr int kMaxProfilePoints = 500;

struct ProfilePoint {
    float r = 0;
    float z = 0;
};

class Profile {
public:
    Profile();

    // False (nothing appended) when the profile is full.
    bool append(float r, float z);

    uint16_t count = 0;
    std::unique_ptr<ProfilePoint[]> points;   // room for kMaxProfilePoints
};

struct ShapeFace;
struct ShapeVertex;

// One ring of vertices: per profile point its (r, z), its vertex, the face made last for it and
// whether the profile is smooth there.
struct ProfileRing {
    struct Point {
        float r = 0;
        float z = 0;
        ShapeVertex* vertex = nullptr;
        ShapeFace* face = nullptr;
        uint8_t smooth = 0;
    };

    uint16_t count = 0;
    Point points[kMaxProfilePoints];
};

// i + 1, or 0 after the last point; i - 1, or count - 1 before the first.
int ringNext(const ProfileRing& ring, int i);
int ringPrevious(const ProfileRing& ring, int i);
// A point is smooth when the profile turns there by at most the crease angle.
void markSmoothPoints(ProfileRing& ring, float creaseAngle);

// A half circle of n points (at most kMaxProfilePoints - 2) closed on the axis at both ends;
// false (profile emptied) for n outside 1..kMaxProfilePoints - 2.
bool halfCircleProfile(float radius, short n, Profile* profile);

// A new shape of the universe in *result: 0, or -1 (nothing made) when the slices are too few
// (fewer than 1, or a step of pi or more) or the profile is empty.
int revolveProfile(Universe* universe, const Profile* profile, short slices, float sweep, bool smooth,
                   float creaseAngle, Shape** result);

// Builds a new built-in universe for the context (the earlier ones stay alive) and returns the
// context.
IMiniAppli* initBuiltinShapes(IMiniAppli* context);
void buildBuiltinShapes(IMiniAppli* context);
// MAIN_SPHERE with SCALABLE_SPHERE's part scaled and MAIN_SPHERE's part dressed with the
// material; null before the built-in universe was built.
objet* configureDefaultObject(float scale, Material* material, float materialScale);
// An object with that name and, when given, that shape (renamed after the object).
objet* createNamedObject(Universe* universe, const char* name, Shape* shape);

// The current built-in universe and its empty companion (null before the first build).
Universe* builtinUniverse();
Universe* builtinCompanionUniverse();

class ImportSettings {
public:
    // The settings, made on first use.
    static ImportSettings& instance();

    void setTwoSidedFaces(bool on) { twoSidedFaces = on; }
    void setAutoSmoothing(bool on) { autoSmoothing = on; }
    // Degrees; not >= 0 (NaN included) gives 0, above 180 gives 180.
    void setSmoothingAngle(float degrees);

    bool twoSidedFaces = true;
    bool autoSmoothing = true;
    float smoothingAngle = 60;
};

} // namespace vn::e3d
