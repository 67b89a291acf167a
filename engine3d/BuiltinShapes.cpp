#include "engine3d/BuiltinShapes.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/Limits.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/Shape.h"
#include "engine3d/TableShapes.h"
#include "engine3d/Universe.h"

#include <cmath>
#include <memory>
#include <vector>

namespace vn::e3d {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// ---- the tables --------------------------------------------------------------------------

const Vect4 kRefVertices[] = {{0, 0, 0, 0},       {1, 0, 0, 0},        {0, 1, 0, 0},       {0, 0, 1, 0},
                              {1, -0.1f, 0.1f, 0}, {1, 0.1f, 0.1f, 0}, {1, -0.1f, -0.1f, 0}, {1, 0.1f, -0.1f, 0},
                              {-0.1f, 1, 0.1f, 0}, {0.1f, 1, 0.1f, 0}, {0, 1, -0.1f, 0},   {-0.1f, -0.1f, 1, 0},
                              {-0.1f, 0.1f, 1, 0}, {0.1f, -0.1f, 1, 0}, {0.1f, 0.1f, 1, 0}};
const int16_t kRefFaces[] = {1, 2, -1, 1,  3,  -1, 1,  4,  -1, 5,  8,  -1, 6,  7,  -1, 3, 9,
                             -1, 3, 10, -1, 3, 11, -1, 12, 13, -1, 13, 14, -1, 14, 15, -1, -2};

const Vect4 kCubeVertices[] = {{1, -1, 1, 0},  {-1, -1, 1, 0},  {-1, 1, 1, 0},  {1, 1, 1, 0},
                               {1, -1, -1, 0}, {-1, -1, -1, 0}, {-1, 1, -1, 0}, {1, 1, -1, 0}};
const int16_t kCubeFaces[] = {1, 4, 3, 2, -1, 1, 5, 8, 4, -1, 4, 8, 7, 3, -1,
                              2, 3, 7, 6, -1, 1, 2, 6, 5, -1, 6, 7, 8, 5, -1, -2};

const Vect4 kSpotVertices[] = {{-0.166667f, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0.166667f, 0, 0}, {0, 1, 0, 0},
                               {0, 0, -0.166667f, 0}, {0, 0, -1, 0}, {0.166667f, 0, 0, 0},  {1, 0, 0, 0},
                               {0, -0.166667f, 0, 0}, {0, -1, 0, 0}, {0, 0, 0.166667f, 0},  {0, 0, 1, 0}};
const int16_t kSpotFaces[] = {1, 2, -1, 3, 4, -1, 5, 6, -1, 7, 8, -1, 9, 10, -1, 11, 12, -1, -2};

const Vect4 kObsVertices[9] = {};
const int16_t kObsFaces[] = {2, 3, -1, 3, 4, -1, 4, 5, -1, 5, 2, -1, 1, 6, -1, 1, 7, -1, 1, 8, -1, 1, 9, -1, -2};

const Vect4 kSegmVertices[2] = {};
const int16_t kSegmFaces[] = {1, 2, -1, -2};

// ---- the built-in universe ---------------------------------------------------------------

struct BuiltinState {
    Universe* universe = nullptr;
    Universe* companion = nullptr;
    objet* mainSphere = nullptr;
    SO* scalablePart = nullptr;   // SCALABLE_SPHERE's part showing BASIC_SPHERE
    SO* mainPart = nullptr;       // MAIN_SPHERE's part showing SCALABLE_SPHERE
    // Every universe ever built: callers may still hold objects of an earlier one.
    std::vector<std::unique_ptr<Universe>> kept;
};

BuiltinState& builtins()
{
    static BuiltinState* s_state = new BuiltinState();
    return *s_state;
}

void renameAfter(Universe& universe, Shape* shape, const char* name)
{
    char numbered[kNameBufferSize];
    universe.shapes->nextFreeNumberedName(name, numbered);
    shape->setName(numbered);
}

// ---- revolution --------------------------------------------------------------------------

bool samePosition(const ShapeVertex* a, const ShapeVertex* b)
{
    return a->x == b->x && a->y == b->y && a->z == b->z;
}

void makeNeighbours(ShapeFace* a, ShapeFace* b)
{
    if (!a || !b)
        return;
    a->addNeighbour(b);
    b->addNeighbour(a);
}

// The ring's vertices at the angle; points on the axis share the first ring's vertex unless the
// surface is smooth.
void placeRing(Shape& shape, const Profile& profile, float angle, bool smooth, ProfileRing& ring,
               const ProfileRing* firstRing)
{
    ring.count = profile.count;
    for (int i = 0; i < profile.count; ++i) {
        const ProfilePoint& p = profile.points[i];
        ProfileRing::Point& out = ring.points[i];
        out.r = p.r;
        out.z = p.z;
        out.face = nullptr;
        out.smooth = 0;
        if (smooth || p.r != 0 || !firstRing)
            out.vertex = shape.addVertex(p.r * std::sin(angle), p.r * std::cos(angle), p.z);
        else
            out.vertex = firstRing->points[i].vertex;
    }
}

} // namespace

// ---- profiles ----------------------------------------------------------------------------

Profile::Profile() : points(new ProfilePoint[kMaxProfilePoints]) {}


bool Profile::append(float r, float z)
{
    if (count >= kMaxProfilePoints)
        return false;
    points[count++] = {r, z};
    return true;
}

int ringNext(const ProfileRing& ring, int i) { return i + 1 < ring.count ? i + 1 : 0; }

int ringPrevious(const ProfileRing& ring, int i) { return i > 0 ? i - 1 : ring.count - 1; }

void markSmoothPoints(ProfileRing& ring, float creaseAngle)
{
    auto unit = [](float dr, float dz, float out[2]) {
        float length = std::sqrt(dr * dr + dz * dz);
        out[0] = length > 0 ? dr / length : dr;
        out[1] = length > 0 ? dz / length : dz;
    };
    float limit = std::cos(creaseAngle);
    for (int i = 0; i < ring.count; ++i) {
        const ProfileRing::Point& p = ring.points[ringPrevious(ring, i)];
        const ProfileRing::Point& c = ring.points[i];
        const ProfileRing::Point& n = ring.points[ringNext(ring, i)];
        float d1[2], d2[2];
        unit(c.r - p.r, c.z - p.z, d1);
        unit(n.r - c.r, n.z - c.z, d2);
        ring.points[i].smooth = d1[0] * d2[0] + d1[1] * d2[1] >= limit ? 1 : 0;
    }
}

bool halfCircleProfile(float radius, short n, Profile* profile)
{
    profile->count = 0;
    if (n < 1 || n > kMaxProfilePoints - 2)
        return false;
    float a = kPi / float(n);
    for (int i = 1; i <= n; ++i) {
        float angle = float(i) * a - kPi / 2 - a / 2;
        profile->points[i] = {std::cos(angle) * radius, std::sin(angle) * radius};
    }
    profile->points[0] = {0, profile->points[1].z};
    profile->points[n + 1] = {0, profile->points[n].z};
    profile->count = uint16_t(n + 2);
    return true;
}

int revolveProfile(Universe* universe, const Profile* profile, short slices, float sweep, bool smooth,
                   float creaseAngle, Shape** result)
{
    *result = nullptr;
    if (!universe || !profile || profile->count == 0 || profile->count > kMaxProfilePoints)
        return -1;
    sweep = std::min(sweep, kTwoPi);
    if (kTwoPi - sweep < 0.001f)
        sweep = kTwoPi;
    const bool closed = sweep == kTwoPi;
    if (slices < 1 || sweep / float(slices) >= kPi) {
        fatalLog("Genvol, Revolution: trop peu de tranches");
        return -1;
    }
    const float step = sweep / float(slices);
    Shape* shape = universe->newShape(nullptr, false);
    *result = shape;
    const float start = kPi - sweep / 2;
    const int count = profile->count;

    auto first = std::make_unique<ProfileRing>();
    auto previous = std::make_unique<ProfileRing>();
    auto current = std::make_unique<ProfileRing>();
    placeRing(*shape, *profile, start, smooth, *first, nullptr);
    *previous = *first;
    std::vector<ShapeFace*> faces(std::size_t(count) * std::size_t(slices), nullptr);
    auto faceAt = [&](int point, int slice) -> ShapeFace*& { return faces[std::size_t(point) * std::size_t(slices) + std::size_t(slice)]; };
    ProfileRing* smoothFlags = first.get();

    for (int v = 1; v <= slices; ++v) {
        const bool last = closed && v == slices;
        ProfileRing& ring = last ? *first : *current;
        if (!last)
            placeRing(*shape, *profile, float(v) * step + start, smooth, ring, first.get());
        for (int d = 0; d < count; ++d) {
            int p = d == 0 ? count - 1 : d - 1;
            ShapeVertex* a = ring.points[p].vertex;
            ShapeVertex* b = previous->points[p].vertex;
            ShapeVertex* c = previous->points[d].vertex;
            ShapeVertex* e = ring.points[d].vertex;
            ShapeFace* face = nullptr;
            if (a && b && c && e && !(samePosition(a, b) && samePosition(c, e))) {
                face = shape->addFace();
                if (face) {
                    face->addVertex(a);
                    if (smooth || b != a)
                        face->addVertex(b);
                    face->addVertex(c);
                    if (smooth || e != c)
                        face->addVertex(e);
                }
            }
            faceAt(d, v - 1) = face;
            ring.points[d].face = face;
        }
        if (smooth) {
            markSmoothPoints(ring, creaseAngle);
            smoothFlags = &ring;
            for (int i = 0; i < count; ++i)
                if (ring.points[i].smooth)
                    makeNeighbours(ring.points[i].face, ring.points[ringNext(ring, i)].face);
        }
        if (!last)
            *previous = ring;
    }

    if (smooth && step <= creaseAngle) {
        const ProfileRing& flags = *smoothFlags;
        const int lastSlice = closed ? slices : slices - 1;
        for (int i = 0; i < count; ++i)
            for (int j = 1; j <= lastSlice; ++j) {
                ShapeFace* f = faceAt(i, j - 1);
                int k = j % slices;
                makeNeighbours(f, faceAt(i, k));
                if (flags.points[ringPrevious(flags, i)].smooth)
                    makeNeighbours(f, faceAt(ringPrevious(flags, i), k));
                if (flags.points[i].smooth)
                    makeNeighbours(f, faceAt(ringNext(flags, i), k));
            }
    }
    shape->centreHeight();
    prepareShape(*shape, true);
    return 0;
}

// ---- the built-in universe ---------------------------------------------------------------

IMiniAppli* initBuiltinShapes(IMiniAppli* context)
{
    buildBuiltinShapes(context);
    return context;
}

objet* createNamedObject(Universe* universe, const char* name, Shape* shape)
{
    objet* object = universe->newObject(name, false);
    if (object && shape) {
        object->setShape(shape);
        renameAfter(*universe, shape, name);
    }
    return object;
}

void buildBuiltinShapes(IMiniAppli* context)
{
    IMiniAppli* app = context ? context : theApplication();
    auto universe = std::make_unique<Universe>(nullptr, app->realTimeFactory());
    auto companion = std::make_unique<Universe>(nullptr, app->realTimeFactory());
    Universe& u = *universe;

    shapeFromTables(u, kRefVertices, 15, kRefFaces, "REF");
    shapeFromTables(u, kCubeVertices, 8, kCubeFaces, "CUBE");
    shapeFromTables(u, kSpotVertices, 12, kSpotFaces, "SPOT");
    shapeFromTables(u, kObsVertices, 9, kObsFaces, "OBS");
    shapeFromTables(u, kSegmVertices, 2, kSegmFaces, "SEGM");

    Profile profile;
    halfCircleProfile(1, 18, &profile);
    Shape* sphere = nullptr;
    revolveProfile(&u, &profile, 36, kTwoPi, true, 1.5707964f, &sphere);
    sphere->setName("ASPHERE");
    createNamedObject(&u, "BASIC_SPHERE", sphere);
    objet* basicSphere = static_cast<objet*>(u.findObject("BASIC_SPHERE"));
    objet* scalableSphere = createNamedObject(&u, "SCALABLE_SPHERE", nullptr);
    objet* mainSphere = createNamedObject(&u, "MAIN_SPHERE", nullptr);
    SO* scalablePart = scalableSphere->createSO(basicSphere);
    SO* mainPart = mainSphere->createSO(scalableSphere);

    Shape* cube = shapeFromTables(u, kCubeVertices, 8, kCubeFaces, "ACUBE");
    objet* basicCube = createNamedObject(&u, "BASIC_CUBE", cube);
    objet* scalableCube = createNamedObject(&u, "SCALABLE_CUBE", nullptr);
    objet* mainCube = createNamedObject(&u, "MAIN_CUBE", nullptr);
    scalableCube->createSO(basicCube);
    mainCube->createSO(scalableCube);

    prepareUniverseShapes(u);

    BuiltinState& state = builtins();
    state.universe = universe.get();
    state.companion = companion.get();
    state.mainSphere = mainSphere;
    state.scalablePart = scalablePart;
    state.mainPart = mainPart;
    state.kept.push_back(std::move(universe));
    state.kept.push_back(std::move(companion));
}

objet* configureDefaultObject(float scale, Material* material, float materialScale)
{
    BuiltinState& state = builtins();
    if (!state.mainSphere)
        return nullptr;
    state.scalablePart->setScale(scale);
    state.mainPart->setMaterial(material);
    if (state.mainPart->materialInfo)
        state.mainPart->materialInfo->setMatScale(materialScale);
    return state.mainSphere;
}

Universe* builtinUniverse() { return builtins().universe; }

Universe* builtinCompanionUniverse() { return builtins().companion; }

// ---- importer settings -------------------------------------------------------------------

ImportSettings& ImportSettings::instance()
{
    static ImportSettings* s_settings = new ImportSettings();
    return *s_settings;
}

void ImportSettings::setSmoothingAngle(float degrees)
{
    if (!(degrees >= 0))
        degrees = 0;
    else if (degrees > 180)
        degrees = 180;
    smoothingAngle = degrees;
}

} // namespace vn::e3d
