// Chrono: a named high-resolution stopwatch in milliseconds on the platform's performance
// counter. It measures the current period since the last start and sums the stopped periods.
#pragma once

#include <cstdint>

namespace vn {

class Chrono {
public:
    static constexpr int kMaxNameLength = 79;

    // A null name reads as ""; longer names keep their first 79 characters.
    Chrono(const char* name, bool startNow);

    // (Re)starts the current period without adding to the total.
    void start();
    // Adds the current period to the total and counts it; once per start.
    void stop();
    // Milliseconds since the last start.
    double elapsed() const;
    float total() const { return m_total; }
    int periodCount() const { return m_periodCount; }
    const char* name() const { return m_name; }

private:
    char m_name[kMaxNameLength + 1];
    int64_t m_startCount;
    float m_total;
    int m_periodCount;
    bool m_running;
};

} // namespace vn
