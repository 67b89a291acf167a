#include "engine3d/render/visibility/VisiSolver.h"

#include "engine3d/LightSource.h"
#include "engine3d/Material.h"
#include "engine3d/SceneObject.h"
#include "engine3d/ScenePart.h"
#include "engine3d/SceneSetup.h"
#include "engine3d/TovColor.h"
#include "engine3d/Universe.h"
#include "engine3d/render/visibility/DepthQuadtree.h"
#include "engine3d/render/FloatModes.h"
#include "engine3d/render/visibility/Picking.h"
#include "engine3d/render/ViewState.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vn::e3d {
namespace {

using Point3 = std::array<double, 3>;

// ---- scenes ------------------------------------------------------------------------------

float uniform(std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(random);
}

// A planar convex triangle or quadrilateral around a centre, of about the given size.
std::vector<Vect3> randomFace(std::mt19937& random, const Vect3& centre, float size)
{
    // Two unit axes of a random plane.
    Vect3 n{uniform(random, -1, 1), uniform(random, -1, 1), uniform(random, -1, 1)};
    const Vect3 helper = std::fabs(n.x) < 0.6f ? Vect3{1, 0, 0} : Vect3{0, 1, 0};
    Vect3 u{n.y * helper.z - n.z * helper.y, n.z * helper.x - n.x * helper.z, n.x * helper.y - n.y * helper.x};
    const float lu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    u = {u.x / lu, u.y / lu, u.z / lu};
    Vect3 w{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
    const float lw = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
    w = {w.x / lw, w.y / lw, w.z / lw};
    const int corners = random() % 2 ? 3 : 4;
    const float start = uniform(random, 0, 6.283f);
    std::vector<Vect3> points;
    for (int j = 0; j < corners; ++j) {
        const float angle = start + 6.283f * float(j) / float(corners) + uniform(random, -0.4f, 0.4f);
        const float a = size * std::cos(angle), b = size * std::sin(angle) * uniform(random, 0.4f, 1.0f);
        points.push_back({centre.x + a * u.x + b * w.x, centre.y + a * u.y + b * w.y, centre.z + a * u.z + b * w.z});
    }
    return points;
}

Shape* randomShape(Universe& universe, std::mt19937& random, int faces, float extent, float faceSize)
{
    Shape* shape = universe.newShape(nullptr, false);
    for (int f = 0; f < faces; ++f) {
        const Vect3 centre{uniform(random, -extent, extent), uniform(random, -extent, extent),
                           uniform(random, -extent, extent)};
        ShapeFace* face = shape->addFace();
        for (const Vect3& p : randomFace(random, centre, faceSize * uniform(random, 0.3f, 1.0f)))
            face->addVertex(shape->addVertex(p.x, p.y, p.z));
    }
    shape->twoSidedFaces = random() % 2 == 0;
    prepareShape(*shape, false);
    return shape;
}

struct Scene {
    explicit Scene(unsigned seed) : random(seed)
    {
        root = universe.newObject("ROOT", false);
        const int leaves = 1 + int(random() % 3);
        std::vector<objet*> shown;
        for (int i = 0; i < leaves; ++i) {
            objet* object = universe.newObject(nullptr, false);
            const int faces = i == 0 ? 150 + int(random() % 300) : 10 + int(random() % 40);
            object->setShape(randomShape(universe, random, faces, 40, i == 0 ? 16 : 40));
            shown.push_back(object);
        }
        // A nested object showing one of the leaves twice.
        objet* nested = universe.newObject("NESTED", false);
        for (int k = 0; k < 2; ++k)
            place(nested, shown[random() % shown.size()], 30);
        shown.push_back(nested);
        const int parts = 2 + int(random() % 4);
        for (int k = 0; k < parts; ++k)
            place(root, shown[std::size_t(k) % shown.size()], 60);
    }

    SO* place(objet* owner, objet* object, float spread)
    {
        const Vect3 position{uniform(random, -spread, spread), uniform(random, -spread, spread),
                             uniform(random, -spread, spread)};
        const Vect3 attitude{uniform(random, 0, 6.28f), uniform(random, 0, 6.28f), uniform(random, 0, 6.28f)};
        const bool rotated = random() % 3 != 0;
        SO* part = owner->createPlacedSO(position, rotated ? attitude : Vect3{}, {1, 1, 1}, uniform(random, 0.6f, 1.4f),
                                         object);
        TovColor* colour = universe.newColor(("C" + std::to_string(colours++)).c_str(), nullptr);
        part->setColor(colour);
        return part;
    }

    std::mt19937 random;
    Universe universe;
    objet* root = nullptr;
    int colours = 0;
};

// ---- the brute-force reference -----------------------------------------------------------

struct CameraFace {
    std::vector<Point3> points;   // clipped to z > near, camera space
    std::vector<std::array<double, 2>> projected;
    double plane[4];              // n . p + d = 0
    const TovColor* colour;       // the part that drew it
    bool backOfOneSided = false;
};

struct Camera {
    double r[3][3];
    double t[3];

    Point3 apply(const Point3& p) const
    {
        Point3 out;
        for (int i = 0; i < 3; ++i)
            out[std::size_t(i)] = r[i][0] * p[0] + r[i][1] * p[1] + r[i][2] * p[2] + t[i];
        return out;
    }
    // this after `first`.
    Camera after(const Transform3& first) const
    {
        Camera out;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                out.r[i][j] = r[i][0] * first.r.m[0][j] + r[i][1] * first.r.m[1][j] + r[i][2] * first.r.m[2][j];
            out.t[i] = r[i][0] * first.t.x + r[i][1] * first.t.y + r[i][2] * first.t.z + t[i];
        }
        return out;
    }
    static Camera of(const Transform3& transform)
    {
        Camera out;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out.r[i][j] = transform.r.m[i][j];
        out.t[0] = transform.t.x;
        out.t[1] = transform.t.y;
        out.t[2] = transform.t.z;
        return out;
    }
};

void collectFaces(objet* object, const Camera& camera, const TovColor* colour, double focal, double near,
                  std::vector<CameraFace>& out)
{
    if (object->shape) {
        for (ShapeFace* face = object->shape->firstFace; face; face = face->next) {
            CameraFace cf;
            cf.colour = colour;
            for (int i = 0; i < face->count; ++i)
                cf.points.push_back(camera.apply({face->items[i]->x, face->items[i]->y, face->items[i]->z}));
            // Newell's normal in camera space, and the plane.
            double n[3] = {0, 0, 0};
            for (std::size_t i = 0; i < cf.points.size(); ++i) {
                const Point3& a = cf.points[i];
                const Point3& b = cf.points[(i + 1) % cf.points.size()];
                n[0] += (a[1] - b[1]) * (a[2] + b[2]);
                n[1] += (a[2] - b[2]) * (a[0] + b[0]);
                n[2] += (a[0] - b[0]) * (a[1] + b[1]);
            }
            // The camera frame is left-handed when the transform mirrors: the normal turns.
            const double det = camera.r[0][0] * (camera.r[1][1] * camera.r[2][2] - camera.r[1][2] * camera.r[2][1]) -
                               camera.r[0][1] * (camera.r[1][0] * camera.r[2][2] - camera.r[1][2] * camera.r[2][0]) +
                               camera.r[0][2] * (camera.r[1][0] * camera.r[2][1] - camera.r[1][1] * camera.r[2][0]);
            if (det < 0)
                for (double& c : n)
                    c = -c;
            const double d = -(n[0] * cf.points[0][0] + n[1] * cf.points[0][1] + n[2] * cf.points[0][2]);
            // Seen from the back: culled when the shape is one-sided.
            cf.backOfOneSided = !object->shape->twoSidedFaces && !(d > 0);
            std::copy(n, n + 3, cf.plane);
            cf.plane[3] = d;
            // Clip to z > near.
            std::vector<Point3> clipped;
            for (std::size_t i = 0; i < cf.points.size(); ++i) {
                const Point3& a = cf.points[i];
                const Point3& b = cf.points[(i + 1) % cf.points.size()];
                if (a[2] > near)
                    clipped.push_back(a);
                if ((a[2] > near) != (b[2] > near)) {
                    const double s = (near - a[2]) / (b[2] - a[2]);
                    clipped.push_back({a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), near});
                }
            }
            if (clipped.size() < 3)
                continue;
            cf.points = clipped;
            for (const Point3& p : clipped)
                cf.projected.push_back({p[0] * focal / p[2], p[1] * focal / p[2]});
            out.push_back(cf);
        }
        return;
    }
    for (SO* part : NodesOf<SO>(object->parts))
        if (part->shownObject)
            collectFaces(part->shownObject, camera.after(part->upToDatePlacement()),
                         part->color ? part->color : colour, focal, near, out);
}

// Whether (x, y) lies in the convex polygon (either turn), and its distance to the nearest edge.
bool insidePolygon(const CameraFace& face, double x, double y, double& edgeDistance)
{
    int positive = 0, negative = 0;
    edgeDistance = 1e300;
    const std::size_t n = face.projected.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = face.projected[i];
        const auto& b = face.projected[(i + 1) % n];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        const double length = std::sqrt(ex * ex + ey * ey);
        if (length < 1e-12)
            continue;
        const double cross = (ex * (y - a[1]) - ey * (x - a[0])) / length;
        edgeDistance = std::min(edgeDistance, std::fabs(cross));
        (cross >= 0 ? positive : negative)++;
    }
    return positive == 0 || negative == 0;
}

double depthAt(const CameraFace& face, double x, double y, double focal)
{
    const double* p = face.plane;
    const double t = -p[3] / (p[0] * x + p[1] * y + p[2] * focal);
    return -1.0 / t;
}

// ---- rendering by tiles ------------------------------------------------------------------

// What a sample kept once its tile is done (the records go with the tile's arenas).
struct RenderedSample {
    float depth = 0;
    bool face = false;
    float plane[4] = {0, 0, 0, 0};
    int32_t visible = 0;
    const TovColor* colour = nullptr;
    bool written = false;
};

constexpr int kWidth = 80;
constexpr int kHeight = 60;

struct TileRect {
    int x0, y0, width, height;
};

// Tiles of uneven sizes over the picture: two by two, or a finer grid for several workers.
std::vector<TileRect> tilesOf(int columns, int rows)
{
    std::vector<TileRect> tiles;
    auto boundary = [](int i, int n, int size) { return i == n ? size : (i * size) / n + (i % 2) * 3; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int x0 = boundary(c, columns, kWidth), y0 = boundary(r, rows, kHeight);
            tiles.push_back({x0, y0, boundary(c + 1, columns, kWidth) - x0, boundary(r + 1, rows, kHeight) - y0});
        }
    return tiles;
}

// Renders the root tile by tile, as render jobs do, on `workers` threads (worker i with chunk
// pool i + 1 and its own sampler memory), keeping each tile's samples (depth and face) per pixel.
std::vector<RenderedSample> renderByTiles(objet* root, const Transform3& camera, float focal, float near,
                                          const VisiSolverOptions& options = {}, int workers = 1)
{
    std::vector<RenderedSample> pixels(kWidth * kHeight);
    const std::vector<TileRect> tiles = workers == 1 ? tilesOf(2, 2) : tilesOf(4, 3);
    std::atomic<std::size_t> next{0};
    std::atomic<int> writtenTwice{0};
    const ViewRecord view{focal, -focal, 0};
    auto work = [&](int worker) {
        FloatModeGuard mode(kRenderFloatMode);
        OneShotPool& pool = oneShotPool(worker + 1);
        std::unique_ptr<FSamplerStuff> stuff(FSamplerStuff::create(pool));
        for (std::size_t t = next++; t < tiles.size(); t = next++) {
            const TileRect& tile = tiles[t];
            OneShotHeap nodes(pool, "pic render tree 1"), arrays(pool, "pic render tree 2");
            OneShotHeap records(pool, "render attribs");
            const float origin[2] = {float(tile.x0) - kWidth * 0.5f, float(tile.y0) - kHeight * 0.5f};
            PixelTreeBuilder builder(nodes, arrays, nullptr, int16_t(tile.x0), int16_t(tile.y0), int16_t(tile.width),
                                     int16_t(tile.height), -focal / kNoFarLimit);
            MZBNode* tree = builder.build(origin);
            const float window[4] = {origin[0] - 0.5f, origin[1] - 0.5f, origin[0] - 0.5f + float(tile.width),
                                     origin[1] - 0.5f + float(tile.height)};
            std::unique_ptr<VisiSolver> solver(createVisiSolver(pool, tree, records, root, nullptr, view, camera, near,
                                                                options, window, *stuff, nullptr));
            solver->nearestDepth();
            forEachSampleSet(tree, [&](const SampleSet& set) {
                for (int32_t i = 0; i < set.count; ++i) {
                    const int px = int(set.x[i] + kWidth * 0.5f), py = int(set.y[i] + kHeight * 0.5f);
                    RenderedSample& out = pixels[std::size_t(py * kWidth + px)];
                    writtenTwice += out.written ? 1 : 0;
                    out.written = true;
                    out.depth = set.depth[i];
                    if (const SampledFace* record = set.faces[i]) {
                        out.face = true;
                        std::copy(record->plane, record->plane + 4, out.plane);
                        const auto* object = reinterpret_cast<const ObjectRecord*>(record->ownerVisible);
                        out.visible = object->visible;
                        out.colour = object->colour;
                    }
                }
            });
        }
    };
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i)
        threads.emplace_back(work, i);
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(writtenTwice.load(), 0);
    return pixels;
}

Transform3 mirroredX(const Transform3& transform)
{
    Transform3 out = transform;
    for (int c = 0; c < 3; ++c)
        out.r.m[0][c] = -out.r.m[0][c];
    out.t.x = -out.t.x;
    return out;
}

// ---- the comparison ----------------------------------------------------------------------

TEST(VisiSolver, TheNearestFacePerPixelOfRandomScenesIsTheBruteForceZBuffers)
{
    int samplesChecked = 0, onEdges = 0, covered = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        Scene scene(seed);
        const bool inside = seed % 4 == 0;
        ViewState state;
        state.setFocalDistance(inside ? 250.0f : 500.0f);
        const float distance = inside ? 25.0f : uniform(scene.random, 280, 380);
        state.setObserverAttitude({uniform(scene.random, 0, 6.28f), uniform(scene.random, -1.2f, 1.2f),
                                   uniform(scene.random, -0.5f, 0.5f)});
        const Matrix3 toWorld = state.observerRotation();
        // Standing `distance` back from the origin along the view direction.
        state.setObserverPosition({-toWorld.m[0][2] * distance, -toWorld.m[1][2] * distance,
                                   -toWorld.m[2][2] * distance});
        Transform3 camera = state.objectToViewTransform();
        if (seed % 3 == 0)
            camera = mirroredX(camera);
        const float focal = state.projectionFactor(Dims{kWidth, kHeight});
        const float near = inside ? 2.0f : 0.5f;
        std::vector<RenderedSample> pixels = renderByTiles(scene.root, camera, focal, near);

        std::vector<CameraFace> faces;
        collectFaces(scene.root, Camera::of(camera), nullptr, focal, near, faces);
        // The faces whose projection's box (with the edge margin) holds each pixel.
        std::vector<std::vector<const CameraFace*>> candidates(kWidth * kHeight);
        for (const CameraFace& face : faces) {
            // The back of a one-sided face is culled, from afar and from inside alike.
            if (face.backOfOneSided)
                continue;
            double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
            for (const auto& p : face.projected)
                for (int c = 0; c < 2; ++c) {
                    low[c] = std::min(low[c], p[std::size_t(c)]);
                    high[c] = std::max(high[c], p[std::size_t(c)]);
                }
            const int x0 = std::max(0, int(std::floor(low[0] - 0.1 + kWidth * 0.5)));
            const int x1 = std::min(kWidth - 1, int(std::ceil(high[0] + 0.1 + kWidth * 0.5)));
            const int y0 = std::max(0, int(std::floor(low[1] - 0.1 + kHeight * 0.5)));
            const int y1 = std::min(kHeight - 1, int(std::ceil(high[1] + 0.1 + kHeight * 0.5)));
            for (int py = y0; py <= y1; ++py)
                for (int px = x0; px <= x1; ++px)
                    candidates[std::size_t(py * kWidth + px)].push_back(&face);
        }
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                const double x = px - kWidth * 0.5, y = py - kHeight * 0.5;
                const RenderedSample& got = pixels[std::size_t(py * kWidth + px)];
                ASSERT_TRUE(got.written);
                // The nearest face that must be drawn, and the drawable face at the sample's depth.
                double required = 1e300;
                const CameraFace* match = nullptr;
                bool nearEdge = false, renderedNearEdge = false;
                const double tolerance = 1e-4 * std::fabs(got.depth) + 1e-9;
                for (const CameraFace* candidate : candidates[std::size_t(py * kWidth + px)]) {
                    const CameraFace& face = *candidate;
                    double edge = 0;
                    const bool within = insidePolygon(face, x, y, edge);
                    const double depth = depthAt(face, x, y, focal);
                    const bool atSample = got.face && std::fabs(depth - got.depth) <= tolerance;
                    if (edge < 1e-2) {
                        nearEdge = true;
                        renderedNearEdge = renderedNearEdge || atSample;
                    }
                    if (!within)
                        continue;
                    required = std::min(required, depth);
                    if (atSample && (!match || face.colour == got.colour))
                        match = &face;
                }
                ++samplesChecked;
                const bool agree = got.face ? match && required >= got.depth - tolerance : required == 1e300;
                if (!agree) {
                    ++onEdges;
                    EXPECT_TRUE(nearEdge && (renderedNearEdge || !got.face))
                        << "seed " << seed << " pixel " << px << "," << py << " depth " << got.depth << " required "
                        << required;
                    continue;
                }
                if (!match)
                    continue;
                ++covered;
                // The sample's record: its plane gives its depth, its object record the part.
                const double a = got.plane[0] / got.plane[3], b = got.plane[1] / got.plane[3];
                const double c = got.plane[2] * focal / got.plane[3];
                EXPECT_NEAR(a * x + b * y + c, got.depth, 1e-3 * std::fabs(got.depth)) << "seed " << seed;
                EXPECT_EQ(got.visible, 1);
                EXPECT_EQ(got.colour, match->colour) << "seed " << seed << " pixel " << px << "," << py;
            }
    }
    // The scenes cover most pixels, and the samples left to the rules on edges are few.
    EXPECT_GT(covered, samplesChecked / 4);
    EXPECT_LT(onEdges, samplesChecked / 1000);
}

// ---- solver options and picking ----------------------------------------------------------

// A unit cube object made of two parts: a big cube in front and a small one behind it.
struct TwoCubes {
    TwoCubes()
    {
        Shape* box = universe.newShape("CUBE", false);
        const float c[8][3] = {{1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1},
                               {1, -1, 1},  {1, 1, 1},  {-1, 1, 1},  {-1, -1, 1}};
        const int f[6][4] = {{0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}, {4, 5, 6, 7}, {0, 3, 2, 1}};
        ShapeVertex* v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = box->addVertex(c[i][0], c[i][1], c[i][2]);
        for (const auto& quad : f) {
            ShapeFace* face = box->addFace();
            for (int i : quad)
                face->addVertex(v[i]);
        }
        prepareShape(*box, false);
        cube = universe.newObject("CUBE", false);
        cube->setShape(box);
        root = universe.newObject("ROOT", false);
        // The default observer stands at (200, 0, 0) looking along -x.
        front = root->createPlacedSO({20, 0, 0}, {}, {1, 1, 1}, 10, cube);
        back = root->createPlacedSO({-40, 5, 0}, {}, {1, 1, 1}, 20, cube);
        camera = state.objectToViewTransform();
        focal = state.projectionFactor(Dims{kWidth, kHeight});
    }
    Universe universe;
    objet* cube;
    objet* root;
    SO* front;
    SO* back;
    ViewState state;
    Transform3 camera;
    float focal;
};

TEST(Picking, ThePartAndPointUnderAPixel)
{
    TwoCubes scene;
    const ViewRecord view{scene.focal, -scene.focal, 0};
    // The front cube's face x = 30 is 170 in front of the observer; the picture point (2, 1)
    // looks at the point (2, 1) x 170 / f of the observer frame.
    const float point[2] = {2, 1};
    PickResult result;
    pickCheck(result, scene.root, view, scene.camera, 0.001f, point, false);
    Transform3 transform;
    ASSERT_TRUE(result.hitPart(&transform));
    EXPECT_EQ(result.part, scene.front);
    float depth = 0;
    ASSERT_TRUE(result.depth(&depth));
    const float z = scene.focal / -depth;
    EXPECT_NEAR(z, 170, 1e-2);
    EXPECT_NEAR(point[0] * z / scene.focal, 2 * 170 / scene.focal, 1e-3);
    // The part's transform maps the cube's corner (1, -1, 1) to the observer frame.
    const Vect4 corner = transform.apply({1, -1, 1, 0});
    EXPECT_NEAR(corner.x, -10, 1e-3);
    EXPECT_NEAR(corner.z, 170, 1e-3);
    EXPECT_FALSE(result.hitPlane());

    // Beside the front cube only the big one behind is seen.
    const float aside[2] = {4, 0};
    pickCheck(result, scene.root, view, scene.camera, 0.001f, aside, false);
    EXPECT_EQ(result.part, scene.back);
    ASSERT_TRUE(result.depth(&depth));
    EXPECT_NEAR(scene.focal / -depth, 220, 1e-2);
}

TEST(Picking, NothingUnderTheBackground)
{
    TwoCubes scene;
    const ViewRecord view{scene.focal, -scene.focal, 0};
    const float point[2] = {39, -29};
    PickResult result;
    pickCheck(result, scene.root, view, scene.camera, 0.001f, point, true);
    EXPECT_FALSE(result.hitPart(nullptr));
    EXPECT_EQ(result.part, nullptr);
    float depth = 0;
    EXPECT_FALSE(result.depth(&depth));
}

TEST(Picking, APartOfASubObjectIsPickedOnlyWhenItCatches)
{
    TwoCubes scene;
    // The nearest cube hangs one level down, in a group placed in front of everything.
    objet* group = scene.universe.newObject("GROUP", false);
    SO* inner = group->createPlacedSO({0, 0, 0}, {}, {1, 1, 1}, 5, scene.cube);
    SO* holder = scene.root->createPlacedSO({60, 0, 0}, {}, {1, 1, 1}, 1, group);
    const ViewRecord view{scene.focal, -scene.focal, 0};
    const float point[2] = {0, 0};
    PickResult result;
    pickCheck(result, scene.root, view, scene.camera, 0.001f, point, false);
    // Without catchers the group's own part stands for it.
    EXPECT_EQ(result.part, holder);
    inner->catcher = 1;
    pickCheck(result, scene.root, view, scene.camera, 0.001f, point, false);
    EXPECT_EQ(result.part, holder);
    pickCheck(result, scene.root, view, scene.camera, 0.001f, point, true);
    EXPECT_EQ(result.part, inner);
}

TEST(VisiSolver, ObjectsCarryingALightAreSkippedWhenAsked)
{
    TwoCubes scene;
    scene.cube->lightRef.light = scene.universe.newLightSource(false);
    auto covered = [&](bool skipLamps) {
        VisiSolverOptions options;
        options.skipLamps = skipLamps;
        int count = 0;
        for (const RenderedSample& pixel : renderByTiles(scene.root, scene.camera, scene.focal, 0.001f, options))
            count += pixel.face ? 1 : 0;
        return count;
    };
    EXPECT_GT(covered(false), 0);
    EXPECT_EQ(covered(true), 0);
}

TEST(VisiSolver, TransparentMaterialsAreLayersFromTheThreshold)
{
    for (auto [transparency, layered] : {std::pair{0.0009f, false}, {0.001f, true}, {0.005f, true}}) {
        TwoCubes scene;
        Material* glass = scene.universe.newMaterial("GLASS", nullptr);
        glass->setTransparency(transparency);
        scene.front->setMaterial(glass);
        VisiSolverOptions options;
        options.transparency = true;
        std::vector<RenderedSample> pixels = renderByTiles(scene.root, scene.camera, scene.focal, 0.001f, options);
        // The centre pixel sees the front cube, or the back cube through it.
        const RenderedSample& centre = pixels[std::size_t((kHeight / 2) * kWidth + kWidth / 2)];
        ASSERT_TRUE(centre.face);
        EXPECT_NEAR(scene.focal / -centre.depth, layered ? 220 : 170, 1e-2) << transparency;
    }
}

// Several workers drawing tiles of one scene at once (its first render builds the part and face
// trees while they ask) give the same depths as one worker; only the tiling differs.
TEST(VisiSolver, WorkersSharingAScenePictureTheSameDepths)
{
    for (unsigned seed : {3u, 8u}) {
        std::vector<RenderedSample> alone, together;
        for (int workers : {4, 1}) {
            Scene scene(seed);
            ViewState state;
            state.setFocalDistance(500);
            state.setObserverAttitude({0.4f, 0.3f, 0});
            const Matrix3 toWorld = state.observerRotation();
            state.setObserverPosition({-toWorld.m[0][2] * 300, -toWorld.m[1][2] * 300, -toWorld.m[2][2] * 300});
            const float focal = state.projectionFactor(Dims{kWidth, kHeight});
            (workers == 1 ? alone : together) =
                renderByTiles(scene.root, state.objectToViewTransform(), focal, 0.5f, VisiSolverOptions{}, workers);
        }
        int covered = 0;
        for (std::size_t p = 0; p < alone.size(); ++p) {
            ASSERT_TRUE(together[p].written);
            EXPECT_EQ(together[p].depth, alone[p].depth) << p;
            EXPECT_EQ(together[p].face, alone[p].face) << p;
            covered += alone[p].face ? 1 : 0;
        }
        EXPECT_GT(covered, 100);
    }
}

} // namespace
} // namespace vn::e3d
