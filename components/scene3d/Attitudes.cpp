#include "components/scene3d/Attitudes.h"

#include "core/Chrono.h"
#include "core/RTObject.h"
#include "core/RealTimeFactory.h"
#include "core/Task.h"
#include "core/ValueText.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/Waitable.h"
#include "tokens/SceneTokens.h"

#include <mutex>

namespace vn {

// --- BenchTiming -------------------------------------------------------------------------------

namespace {

struct BenchState {
    std::mutex lock;
    const void* owner = nullptr;   // the bench that claimed the process's one run
    bool cancelled = false;
    bool running = false;
    uint64_t run = 0;              // counts the runs begun; debts name theirs
    int owed = 0;                  // presentations the displays owe the running bench
    int timeouts = 0;
    double drawMilliseconds = 0;
    // Set while nothing is owed or the run is cancelled; a timed wait on the test clock in tests.
    std::unique_ptr<Flag> settled{RealTimeFactory::instance()->createFlag(true)};

    void settle()
    {
        if (owed == 0 || cancelled)
            settled->set();
    }
};

BenchState& benchState()
{
    static BenchState* const s_state = new BenchState();   // workers may outlive static destruction
    return *s_state;
}

} // namespace

bool BenchTiming::claim(const void* owner)
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.owner)
        return false;
    state.owner = owner;
    state.cancelled = false;
    return true;
}

void BenchTiming::release()
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.owner = nullptr;
}

void BenchTiming::begin()
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.running = true;
    ++state.run;
    state.owed = 0;
    state.drawMilliseconds = 0;
    state.settle();
}

float BenchTiming::end()
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.running = false;
    state.owed = 0;
    state.settle();
    return float(state.drawMilliseconds);
}

bool BenchTiming::isRunning()
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.running;
}

void BenchTiming::addDrawTime(double milliseconds)
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.running)
        state.drawMilliseconds += milliseconds;
}

void BenchTiming::owePresentation(Debt& debt)
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (!state.running || state.cancelled)
        return;
    if (debt.run != state.run)
        debt = Debt{state.run, 0};
    ++debt.count;
    if (state.owed++ == 0)
        state.settled->reset();
}

void BenchTiming::payPresentations(Debt& debt)
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (debt.count && debt.run == state.run && state.running) {
        state.owed -= debt.count;
        state.settle();
    }
    debt = Debt{};
}

bool BenchTiming::waitPresented(int milliseconds)
{
    BenchState& state = benchState();
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(state.lock);
            if (state.owed == 0 || state.cancelled)
                return true;
        }
        const plat::Handle wakes[] = {state.settled->handle(), plat::endingEvent()};
        const plat::WaitAnyResult woken = plat::waitForAny(wakes, uint32_t(milliseconds));
        if (woken.status == plat::WaitStatus::signalled && woken.index == 1)
            return true;   // the program is ending: nothing is waited for any more
        if (woken.status != plat::WaitStatus::signalled) {
            std::lock_guard<std::mutex> guard(state.lock);
            if (state.owed == 0 || state.cancelled)
                return true;
            ++state.timeouts;
            return false;
        }
    }
}

void BenchTiming::cancel(const void* owner)
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.owner != owner)
        return;
    state.cancelled = true;
    state.settle();
}

int BenchTiming::presentationTimeouts()
{
    BenchState& state = benchState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.timeouts;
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
    if (m_running.load() || !BenchTiming::claim(this))
        return;
    m_task.reset();   // a finished run: its worker has ended
    m_running.store(true);
    m_deliveries.open();
    m_task = std::make_unique<Task>(new OrtBenchCmd(this));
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
    // The worker waits for this thread in two places at most, and both let it go: the frame or
    // report it handed over is discarded (also when this runs inside that frame's delivery), and
    // its wait for the presentations ends. Then it has only its end to reach.
    m_deliveries.close();
    BenchTiming::cancel(this);
    m_task.reset();   // asks the run to stop and waits for the worker
    emitReport();
}

void AttitudeBench::emitReport()
{
    if (!m_reportPending)
        return;
    m_reportPending = false;
    msg->emit(makeObj<TextTk>(m_report));
}

void AttitudeBench::deliverReport(void* bench)
{
    static_cast<AttitudeBench*>(bench)->emitReport();
}

void OrtBenchCmd::deliverFrame(void* frame)
{
    const Frame& handed = *static_cast<const Frame*>(frame);
    // The frame may end the processor, and with it this command: nothing is touched after.
    handed.bench->attitude->emit(makeObj<AttitudeTk>(handed.attitude));
}

void OrtBenchCmd::run()
{
    AttitudeBench& bench = *m_bench;
    Chrono total(nullptr, true);
    BenchTiming::begin();
    float azimuth = 0;
    float elevation = -1;
    float tilt = 0;
    // The program's end ends the run as a stop does.
    for (int frame = 0; frame < AttitudeBench::kFrames && !isStopRequested() && !plat::waitsEnded(); ++frame) {
        azimuth += 0.053f;
        elevation += 0.023f;
        tilt = float(double(tilt) + 0.012);
        m_frames[frame] = Frame{&bench, Vect3{azimuth, elevation, tilt}};
        // Refused once the bench is ending: the run ends here.
        if (!bench.m_deliveries.postAndWait(deliverFrame, &m_frames[frame]))
            break;
        BenchTiming::waitPresented();
    }
    const float drawing = BenchTiming::end();
    // 100 frames of a second each, also when the run ended early.
    const float drawRate = 100000.0f / drawing;
    const float elapsed = float(total.elapsed());
    const float runRate = 100000.0f / elapsed;
    bench.m_report = floatToText(elapsed) + Str(" ms (") + floatToText(runRate) + Str(" fps) / ") +
                     floatToText(drawing) + Str(" ms (") + floatToText(drawRate) + Str(" fps)");
    bench.m_reportPending = true;
    // Not delivered when the bench is ending: the ending thread emits it once this worker ended.
    if (!isStopRequested())
        bench.m_deliveries.postAndWait(AttitudeBench::deliverReport, &bench);
    bench.m_running.store(false);
    BenchTiming::release();
}

} // namespace vn
