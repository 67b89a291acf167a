#include "core/Chrono.h"

#include "platform/sys/Clock.h"

#include <cstring>

namespace vn {

Chrono::Chrono(const char* name, bool startNow)
    : m_startCount(plat::performanceCounter()), m_total(0), m_periodCount(0), m_running(false)
{
    std::memset(m_name, 0, sizeof m_name);
    if (name)
        std::strncpy(m_name, name, kMaxNameLength);
    if (startNow)
        start();
}

void Chrono::start()
{
    m_startCount = plat::performanceCounter();
    m_running = true;
}

void Chrono::stop()
{
    if (!m_running)
        return;
    m_total += static_cast<float>(elapsed());
    ++m_periodCount;
    m_running = false;
}

double Chrono::elapsed() const
{
    const int64_t counts = plat::performanceCounter() - m_startCount;
    return static_cast<double>(counts) * 1000.0 / static_cast<double>(plat::performanceFrequency());
}

} // namespace vn
