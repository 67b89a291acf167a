#include "components/scene3d/Attitudes.h"

#include "core/Chrono.h"
#include "core/Task.h"
#include "core/ValueText.h"
#include "platform/sys/Thread.h"
#include "tokens/SceneTokens.h"

#include <cmath>
#include <mutex>
#include <thread>

namespace vn {

// --- BenchTiming -------------------------------------------------------------------------------

namespace {

struct BenchState {
    std::mutex lock;
    bool claimed = false;
    bool running = false;
    double drawMilliseconds = 0;
};

BenchState& benchState()
{
    static BenchState* const s_state = new BenchState();   // workers may outlive static destruction
    return *s_state;
}

} // namespace

bool BenchTiming::claim()
{
    std::lock_guard<std::mutex> guard(benchState().lock);
    if (benchState().claimed)
        return false;
    benchState().claimed = true;
    return true;
}

void BenchTiming::release()
{
    std::lock_guard<std::mutex> guard(benchState().lock);
    benchState().claimed = false;
}

void BenchTiming::begin()
{
    std::lock_guard<std::mutex> guard(benchState().lock);
    benchState().running = true;
    benchState().drawMilliseconds = 0;
}

float BenchTiming::end()
{
    std::lock_guard<std::mutex> guard(benchState().lock);
    benchState().running = false;
    return float(benchState().drawMilliseconds);
}

bool BenchTiming::isRunning()
{
    std::lock_guard<std::mutex> guard(benchState().lock);
    return benchState().running;
}

void BenchTiming::addDrawTime(double milliseconds)
{
    std::lock_guard<std::mutex> guard(benchState().lock);
    if (benchState().running)
        benchState().drawMilliseconds += milliseconds;
}

// --- AttitudeMaker -----------------------------------------------------------------------------

AttitudeMaker::AttitudeMaker()
{
    declareInput<&AttitudeMaker::setAzimuth>(azimuth, "RealToken");
    declareInput<&AttitudeMaker::setElevation>(elevation, "RealToken");
    declareInput<&AttitudeMaker::setTilt>(tilt, "RealToken");
    declareOutput(attitude, "AttitudeToken");
    // No default tokens: nothing is sent before a value arrives.
    for (InputPort* input : inputs)
        input->setDefaultToken(Ref<Token>());
}

void AttitudeMaker::setComponent(int index, float value)
{
    // An unordered comparison counts as equal.
    if (!(value < m_attitude[index] || value > m_attitude[index]))
        return;
    m_attitude[index] = value;
    sendAttitude();
}

void AttitudeMaker::sendAttitude()
{
    attitude->emit(makeObj<AttitudeTk>(Vect3{m_attitude[0], m_attitude[1], m_attitude[2]}));
}

// --- AttitudeBench -----------------------------------------------------------------------------

AttitudeBench::AttitudeBench()
{
    declareInput<&AttitudeBench::startBench>(start, "StatelessToken");
    declareOutput(attitude, "AttitudeToken");
    declareOutput(msg, "TextToken");
}

AttitudeBench::~AttitudeBench() { stopBench(); }

void AttitudeBench::startBench()
{
    if (m_running.load() || !BenchTiming::claim())
        return;
    m_task.reset();   // a finished run: its worker has ended
    m_running.store(true);
    m_command = new OrtBenchCmd(this);
    m_task = std::make_unique<Task>(m_command);
}

void AttitudeBench::destroyWindow()
{
    stopBench();
    StdProcessor::destroyWindow();
}

void AttitudeBench::beforeDestroy()
{
    stopBench();
    StdProcessor::beforeDestroy();
}

void AttitudeBench::stopBench()
{
    if (!m_task)
        return;
    if (m_threadId.load() == plat::currentThreadId() && m_running.load()) {
        // Stopped from its own run (a processor downstream): the worker ends when the frame in
        // flight returns, without its report; another thread waits for that and frees it.
        m_command->abandon();
        Task* task = m_task.release();
        std::thread([task] { delete task; }).detach();
    } else {
        m_task.reset();   // stops the run after its frame in flight and waits for the worker
    }
    m_command = nullptr;
}

void OrtBenchCmd::run()
{
    AttitudeBench& bench = *m_bench;
    bench.m_threadId.store(plat::currentThreadId());
    Chrono total(nullptr, true);
    BenchTiming::begin();
    float azimuth = 0;
    float elevation = -1;
    float tilt = 0;
    // A frame's emission may end the processor (abandon): nothing of it is touched after that.
    for (int frame = 0; frame < AttitudeBench::kFrames && !isStopRequested(); ++frame) {
        azimuth += 0.053f;
        elevation += 0.023f;
        tilt = float(double(tilt) + 0.012);
        bench.attitude->emit(makeObj<AttitudeTk>(Vect3{azimuth, elevation, tilt}));
    }
    const float drawing = BenchTiming::end();
    if (m_abandoned.load()) {
        BenchTiming::release();
        return;
    }
    // 100 frames of a second each, also when the run ended early.
    const float drawRate = 100000.0f / drawing;
    const float elapsed = float(total.elapsed());
    const float runRate = 100000.0f / elapsed;
    const Str report = floatToText(elapsed) + Str(" ms (") + floatToText(runRate) + Str(" fps) / ") +
                       floatToText(drawing) + Str(" ms (") + floatToText(drawRate) + Str(" fps)");
    bench.msg->emit(makeObj<TextTk>(report));
    bench.m_threadId.store(0);
    bench.m_running.store(false);
    BenchTiming::release();
}

} // namespace vn
