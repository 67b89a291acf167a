// Image-based rendering: one render of the scene (an image-based frame) turns every surface
// point it samples into a coloured 3D point, and the display then redraws these cached points
// as seen from wherever the observer has moved since, many times per second. How it fits:
//
//   renderIBRFrame  samples the picture on a grid 1.2 times finer than its pixels (one jittered
//                   sample per cell, tiles of 112 x 112 on the render jobs), lets the render tree
//                   find and shade the nearest surface of every sample with position records,
//                   and packs the hits of each 14 x 14 block into depth layers (SampleGroup, the
//                   positions quantised to 16 bits in the group's box). The frame's groups then
//                   replace the cache's as a whole (IBRFrame.cpp).
//   drawSwarms      culls and sorts the cached groups for the view (near plane, point spacing,
//                   picture rectangle), then splats their points into 100 x 100-pixel tiles with
//                   a reconstruction kernel whose size follows the points' projected spacing and
//                   a soft depth test, farthest groups first (SwarmDrawing.cpp).
//
// The cache's lock serialises replacing the groups (end of a frame) with drawing them: the
// drawing's caller holds it for the whole drawSwarms call. Drawings of several views take turns
// (the group table is one for the process); a frame render may run alongside a drawing on another
// thread. Cached points are stored in the shown object's frame.
#pragma once

#include "core/ValueTypes.h"
#include "engine3d/VectMath.h"

#include <cstdint>
#include <memory>

namespace vn {
class Picture24;
class Semaphore;
} // namespace vn

namespace vn::e3d {

class ColourPoints;
class SceneSetup;
class ViewState;
struct RenderParams;

// A depth or coordinate above this means that no surface was met.
inline constexpr float kIBRFarDepth = 1e20f;
// The value of an empty or consumed entry.
inline constexpr float kIBREmptyMark = 1e21f;
// A stored x below this marks a padding point, which is never drawn.
inline constexpr float kPaddingLimit = -32000.0f;
inline constexpr float kPaddingMark = kPaddingLimit - 100.0f;
// Quantisation steps across a group's box per axis.
inline constexpr float kQuantSteps = 32000.0f;
// How long a frame's end or a drawing waits for the cache's lock.
inline constexpr int kIBRLockMilliseconds = 1000;

// The links of a ring of sample groups; a ring's head is a bare link that points to itself when
// the ring is empty.
struct SampleGroupLink {
    SampleGroupLink* previous = this;
    SampleGroupLink* next = this;

    SampleGroupLink() = default;
    SampleGroupLink(const SampleGroupLink&) = delete;
    SampleGroupLink& operator=(const SampleGroupLink&) = delete;

    // Takes this link out of its ring (it then forms a ring of its own).
    void unlink();
};

class SampleGroup;

// A ring of sample groups that owns them.
class SampleRing {
public:
    SampleRing() = default;
    ~SampleRing() { clear(); }
    SampleRing(const SampleRing&) = delete;
    SampleRing& operator=(const SampleRing&) = delete;

    bool empty() const { return m_head.next == &m_head; }
    SampleGroup* first() const;
    // The group after `group`, null at the end of the ring.
    SampleGroup* after(const SampleGroup* group) const;
    int count() const;
    // Appends the group at the end (it leaves any ring it was in first).
    void append(SampleGroup* group);
    // Moves every group of `other`, in its order, to the end of this ring; other becomes empty.
    void takeAll(SampleRing& other);
    // Deletes every group (each unlinks itself).
    void clear();

private:
    SampleGroupLink m_head;
};

// One depth layer of the hits of one 14 x 14 block of samples.
class SampleGroup : public SampleGroupLink {
public:
    // Quantises the layer (its coordinates normalised to [0, 1] by ColourPoints::normalise) to
    // q = c x 32000 under the thread's rounding, saturated to 16 bits. A group whose arrays
    // cannot be had holds no points (count 0, one line in the fatal log).
    SampleGroup(const ColourPoints& layer, const Vect4& min, const Vect4& max, const Vect4& step, float density);
    // Frees the arrays and leaves the ring.
    ~SampleGroup();
    SampleGroup(const SampleGroup&) = delete;
    SampleGroup& operator=(const SampleGroup&) = delete;

    // Stored quantised value of point i on an axis (0 x, 1 y, 2 z).
    int16_t quantised(int point, int axis) const { return positions[(point >> 2) * 12 + axis * 4 + (point & 3)]; }
    // boxMin + q x step: the point's position in the shown object's frame.
    Vect4 position(int point) const;
    const uint8_t* colour(int point) const { return colours + 3 * point; }
    bool isPadding(int point) const { return quantised(point, 0) < int16_t(kPaddingLimit); }

    Vect4 boxMin;          // least x, y, z of the points (w 0)
    Vect4 boxMax;          // greatest x, y, z (w 0)
    Vect4 step;            // extent / 32000 per axis (extent at least 1e-9), w 0
    int32_t count = 0;     // points, padding included (a multiple of 4)
    float density = 0;     // points per unit length at the layer's depth
    int16_t* positions = nullptr;   // per four points: 4 x, 4 y, 4 z
    uint8_t* colours = nullptr;     // three bytes per point: blue, green, red
};

class IBRCache {
public:
    // Empty, with its lock (count 1).
    IBRCache();
    // Waits up to a second for the lock (and keeps the semaphore undeleted when it timed out),
    // then deletes every group.
    ~IBRCache();
    IBRCache(const IBRCache&) = delete;
    IBRCache& operator=(const IBRCache&) = delete;

    // Deletes every group.
    void clear();
    // Waits up to a second for the lock: the cache when it was obtained, null on time-out.
    IBRCache* lock();
    void unlock();

    SampleRing& groups() { return m_groups; }
    const SampleRing& groups() const { return m_groups; }

private:
    SampleRing m_groups;
    std::unique_ptr<Semaphore> m_lock;
};

// Renders one image-based frame of the picture size with the render parameters and replaces the
// cache's groups with the frame's (worker 0's groups first); an orthographic view record samples
// in parallel projection, its groups' density following the scale. When the cache cannot be locked
// within a second the frame is dropped and the cache keeps its previous groups.
void renderIBRFrame(SceneSetup& scene, const RenderParams& params, const Dims& size, float colourScale,
                    int workerCount, IBRCache& cache);

// Draws the cached points as seen from the view, in its projection (perspective, or parallel at
// the view's scale), into the whole picture and returns when done.
// fogColour is red, green, blue; with a fog factor of at least 1e-12 pixels that no point
// reaches show the fog colour, else black. The caller holds the cache's lock for the call.
void drawSwarms(IBRCache& cache, const ViewState& view, float fogFactor, const float fogColour[3], int workerCount,
                Picture24& picture);

} // namespace vn::e3d
