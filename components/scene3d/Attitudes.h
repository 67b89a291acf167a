// The processors that make attitudes (azimuth, elevation, tilt) for the panoramic displays:
//   AttitudeMaker  joins its three real inputs into an attitude on "attitude", emitted when a
//                  component really changes (a NaN changes nothing)
//   AttitudeBench  a frame-rate benchmark: each signal at "start" runs, on a worker thread of
//                  its own, a fixed sequence of 100 attitudes emitted one after the other, then
//                  the report "E ms (F fps) / D ms (G fps)" on "msg": E the run's milliseconds, D
//                  the displays' drawing milliseconds, the rates 100000 / E and 100000 / D
// Everything downstream of a running bench runs on its worker thread. One bench runs at a time
// in a process: a start while one runs is ignored.
//
// BenchTiming is what a running bench shares with the panoramic displays (PanPicDisplay.h):
// whether a bench runs, and the drawing time the displays add up meanwhile, under one lock.
#pragma once

#include "core/Command.h"
#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace vn {

class Task;

class BenchTiming {
public:
    // Claims the process's one bench; false while another holds it.
    static bool claim();
    static void release();
    // The drawing stopwatch: started (empty) and running ...
    static void begin();
    // ... until end, which answers its total in milliseconds.
    static float end();
    static bool isRunning();
    // A display's drawing time, counted while a bench runs.
    static void addDrawTime(double milliseconds);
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

class AttitudeBench;

// The bench body, on the worker. It reaches its processor through a plain pointer: the processor
// stops and waits for the worker before its ports go (a strong reference would keep it alive
// through its own task for ever).
class OrtBenchCmd : public StdCmd {
public:
    explicit OrtBenchCmd(AttitudeBench* bench) : m_bench(bench) {}
    void run() override;
    // The processor goes while its own run calls out: the run stops and touches it no more.
    void abandon()
    {
        m_abandoned.store(true);
        stop();
    }

private:
    AttitudeBench* m_bench;
    std::atomic<bool> m_abandoned{false};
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

    std::unique_ptr<Task> m_task;
    OrtBenchCmd* m_command = nullptr;   // the task's, while it lives
    std::atomic<bool> m_running{false};
    std::atomic<uint32_t> m_threadId{0};
};

} // namespace vn
