// The processors that make attitudes (azimuth, elevation, tilt) for the panoramic displays:
//   AttitudeMaker  joins its three real inputs into an attitude on "attitude", emitted when a
//                  component really changes (a NaN changes nothing)
//   AttitudeBench  a frame-rate benchmark: each signal at "start" runs, on a worker thread of
//                  its own, a fixed sequence of 100 attitudes sent one after the other, then
//                  the report "E ms (F fps) / D ms (G fps)" on "msg": E the run's milliseconds, D
//                  the displays' drawing milliseconds, the rates 100000 / E and 100000 / D
// The worker never emits: it hands each frame, and the report, to the user-interface thread
// (core/HandOff.h), so everything downstream of a bench runs there, one frame at a time. After
// each frame was delivered the worker waits, at most 5000 ms, until the displays that redrew for
// it have presented their pictures (BenchTiming below), so frames are paced on the picture on
// the screen while the user-interface thread never waits for itself. Once the program is ending
// (platform/sys/EndingWaits.h) the worker waits no more and sends no more frames. One bench runs
// at a time in a process: a start while one runs is ignored.
//
// Ending: unplugging and destruction discard the frame not yet delivered, release the worker
// from its waits and wait for its end; the report of the shortened run is then emitted by the
// ending thread. From a handler downstream of the bench (on the user-interface thread) the same
// holds: the worker waits for nothing of that thread once its source is closed.
//
// BenchTiming is what a running bench shares with the panoramic displays (PanPicDisplay.h):
// whether a bench runs, the drawing time the displays add up meanwhile, and the presentations
// they owe it, under one lock.
#pragma once

#include "core/Command.h"
#include "core/HandOff.h"
#include "core/StdProcessor.h"
#include "core/Str.h"
#include "core/ValueTypes.h"
#include "tokens/BasicTokens.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vn {

class Task;

class BenchTiming {
public:
    static constexpr int kPresentationWaitMilliseconds = 5000;

    // The presentations one display owes the run named by `run` (0: none).
    struct Debt {
        uint64_t run = 0;
        int count = 0;
    };

    // Claims the process's one bench for its owner; false while another holds it. A claim
    // starts with no cancel.
    static bool claim(const void* owner);
    static void release();
    // The drawing stopwatch: started (empty) and running, a new run with nothing owed ...
    static void begin();
    // ... until end, which answers its total in milliseconds.
    static float end();
    static bool isRunning();
    // A display's drawing time, counted while a bench runs.
    static void addDrawTime(double milliseconds);

    // A display that redrew for the running bench owes it one presentation more (nothing when
    // no bench runs or its run was cancelled) ...
    static void owePresentation(Debt& debt);
    // ... and pays what it owes once it has presented (or goes away); a debt of an earlier run
    // is dropped.
    static void payPresentations(Debt& debt);
    // The bench worker: waits until nothing is owed, the run is cancelled or the program is
    // ending, each wait at most `milliseconds`; false (and one time-out more counted) when a
    // wait ran out first.
    static bool waitPresented(int milliseconds = kPresentationWaitMilliseconds);
    // Releases the owner's worker from waitPresented for the rest of its run; nothing when
    // another owner holds the bench.
    static void cancel(const void* owner);
    // Presentation waits that ran out, since the process began (for tests).
    static int presentationTimeouts();
};

class AttitudeMaker : public StdProcessor {
    VN_OBJ(AttitudeMaker)
    VN_DATA_INPUT(azimuth);
    VN_DATA_INPUT(elevation);
    VN_DATA_INPUT(tilt);
    VN_DATA_OUTPUT(attitude);

public:
    AttitudeMaker();
    void setAzimuth(Ref<RealToken> token) { setComponent(0, token->value()); }
    void setElevation(Ref<RealToken> token) { setComponent(1, token->value()); }
    void setTilt(Ref<RealToken> token) { setComponent(2, token->value()); }
    // A new AttitudeTk of the current attitude on "attitude".
    void sendAttitude();

private:
    void setComponent(int index, float value);
    float m_attitude[3] = {0, 0, 0};
};

class AttitudeBench : public StdProcessor {
    VN_OBJ(AttitudeBench)
    VN_EV_INPUT(start);
    VN_DATA_OUTPUT(attitude);
    VN_DATA_OUTPUT(msg);

public:
    static constexpr int kFrames = 100;

    AttitudeBench();
    ~AttitudeBench() override;
    void startBench();
    // Whether this processor's bench still runs.
    bool isBenchRunning() const { return m_running.load(); }
    // Unplugging and destruction stop a running bench and wait for its worker; the report of
    // the shortened run is still emitted.
    void destroyWindow() override;
    void beforeDestroy() override;

private:
    friend class OrtBenchCmd;
    void stopBench();
    // The report not yet emitted, on "msg"; on the user-interface thread.
    void emitReport();
    static void deliverReport(void* bench);

    std::unique_ptr<Task> m_task;
    HandOff::Source m_deliveries{HandOff::Kind::clock};   // the worker's way to the user-interface thread
    std::atomic<bool> m_running{false};
    // Written by the worker before it hands the report over; read by its delivery, or by the
    // thread that ended the worker.
    Str m_report;
    bool m_reportPending = false;
};

// The bench body, on the worker. It reaches its processor through a plain pointer: the processor
// ends the worker before its ports go (a strong reference would keep it alive through its own
// task for ever). It never touches the processor's outputs: the user-interface thread emits what
// it hands over.
class OrtBenchCmd : public StdCmd {
public:
    explicit OrtBenchCmd(AttitudeBench* bench) : m_bench(bench) {}
    void run() override;

private:
    // A frame handed over: written once, before it is posted.
    struct Frame {
        AttitudeBench* bench;
        Vect3 attitude;
    };
    // On the user-interface thread: the frame on "attitude".
    static void deliverFrame(void* frame);

    AttitudeBench* m_bench;
    Frame m_frames[AttitudeBench::kFrames];
};

} // namespace vn
