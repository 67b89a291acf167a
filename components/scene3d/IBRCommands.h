// Image-based rendering of the 3D view: instead of rendering every picture from the geometry, a
// render command fills the image-based cache with one frame of the scene (the render task, at
// the highest priority; its thread ends with the frame) while a snapshot command keeps drawing
// the cached points as seen from the current observer into the view's back picture and handing
// it over (the snapshot task, below normal, until it is stopped).
//
// Both tasks read the view state while the user-interface thread changes it. They never read the
// view's own ViewState: the view publishes a copy into an IBRViewSnapshot at each refresh that
// finds the view changed, and each frame or drawing pass takes one copy under its lock at its
// start. The scene set-up they read is their own, made when image-based rendering is switched on
// and replaced only by switching it off and on again.
//
// IBRSession holds all of it while image-based rendering is on; destroying it switches it off in
// the order that keeps every command's inputs alive: the snapshot task (its loop ends after the
// pass in progress), the render task (after the frame in progress), the cache, the set-up.
#pragma once

#include "core/Command.h"
#include "engine3d/render/ViewState.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vn {

class CriticalSection;
class PictureDisplayProcessor;
class Task;

namespace e3d {
class IBRCache;
class RealLighting;
class SceneSetup;
} // namespace e3d

// The view state as the image-based tasks see it: one copy, replaced and read under a lock.
class IBRViewSnapshot {
public:
    explicit IBRViewSnapshot(const e3d::ViewState& state);
    ~IBRViewSnapshot();
    IBRViewSnapshot(const IBRViewSnapshot&) = delete;
    IBRViewSnapshot& operator=(const IBRViewSnapshot&) = delete;

    // On the user-interface thread, which also works out the depth origin of an orthographic
    // state there (it reads the shown object's bounds).
    void publish(const e3d::ViewState& state);
    // On a task's thread, once per frame or pass; with the state's depth origin (orthographic
    // states; 0 in perspective) when asked.
    e3d::ViewState take(float* depthOrigin = nullptr) const;

private:
    std::unique_ptr<CriticalSection> m_lock;
    e3d::ViewState m_state;
    float m_depthOrigin = 0;
};

// The fog of a drawing: 1 / the saturated fog distance while the lighting's fog switch is on,
// else 0; the lighting's fog colour (red, green, blue), or black without one.
struct IBRFog {
    float factor = 0;
    float colour[3] = {0, 0, 0};
};
IBRFog fogOf(const e3d::RealLighting& lighting);

// Renders one image-based frame of the set-up into the cache and counts it. It does not look at
// its stop flag: a frame once started is completed before a stop takes effect.
class IBRRenderCmd : public StdCmd {
public:
    IBRRenderCmd(e3d::IBRCache* cache, e3d::SceneSetup* setup, IBRViewSnapshot* viewState, int16_t width,
                 int16_t height);
    ~IBRRenderCmd() override;

    void run() override;
    void countFrame();
    // The frames rendered, read under the command's lock.
    int frameCount() const;

private:
    e3d::IBRCache* m_cache;
    e3d::SceneSetup* m_setup;
    IBRViewSnapshot* m_viewState;
    int16_t m_width;
    int16_t m_height;
    CriticalSection* m_lock;
    int m_frames = 0;
};

// Draws the cache for the current view state into the display's back picture and hands it over,
// pass after pass, until it is stopped. A back picture or a cache that cannot be had within a
// second skips the pass, resp. the drawing (the picture is then handed over undrawn).
class IBRSnapShotCmd : public StdCmd {
public:
    IBRSnapShotCmd(e3d::IBRCache* cache, PictureDisplayProcessor* display, e3d::SceneSetup* setup,
                   IBRViewSnapshot* viewState);

    void run() override;
    // One pass; true when a picture was handed over.
    bool drawPass();

    // For readers on other threads: passes ended, and the id of the thread running the loop (0
    // before it started).
    int passCount() const { return m_passes.load(); }
    uint32_t threadId() const { return m_threadId.load(); }

private:
    e3d::IBRCache* m_cache;
    PictureDisplayProcessor* m_display;
    e3d::SceneSetup* m_setup;
    IBRViewSnapshot* m_viewState;
    std::atomic<int> m_passes{0};
    std::atomic<uint32_t> m_threadId{0};
};

// Everything image-based rendering needs while it is on. Construction starts both tasks.
struct IBRSession {
    // Task priorities: the platform's levels, highest and below normal.
    static constexpr int kRenderPriority = 2;
    static constexpr int kSnapShotPriority = -1;

    IBRSession(std::unique_ptr<e3d::SceneSetup> setup, const e3d::ViewState& view, PictureDisplayProcessor& display,
               int16_t width, int16_t height);
    ~IBRSession();
    IBRSession(const IBRSession&) = delete;
    IBRSession& operator=(const IBRSession&) = delete;

    std::unique_ptr<e3d::IBRCache> ibrCache;
    std::unique_ptr<e3d::SceneSetup> sceneSetup;
    IBRViewSnapshot viewState;
    std::unique_ptr<Task> ibrRenderTask;
    std::unique_ptr<Task> ibrSnapTask;
    IBRRenderCmd* ibrRenderCmd;      // owned by ibrRenderTask
    IBRSnapShotCmd* ibrSnapShotCmd;  // owned by ibrSnapTask
};

} // namespace vn
