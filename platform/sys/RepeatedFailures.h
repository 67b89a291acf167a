// Failures told once: a program that meets the same failure at every try (a file or a registry
// that cannot be written, by a writer at work) says so once for each kind of failure (its text
// names the reason and the target), whatever succeeds between the tries, so that its log does
// not grow with every try.
#pragma once

#include <deque>
#include <mutex>
#include <set>
#include <string>

namespace plat {

class RepeatedFailures {
public:
    // True the first time the text comes; it is noted then.
    bool isNew(const std::string& text)
    {
        if (!m_told.insert(text).second)
            return false;
        // Bounded: past that many kinds, the oldest is forgotten (and told again should it come).
        m_order.push_back(text);
        if (m_order.size() > kMostKinds) {
            m_told.erase(m_order.front());
            m_order.pop_front();
        }
        return true;
    }
    // Forgets every text told (the target changed: another file).
    void forget()
    {
        m_told.clear();
        m_order.clear();
    }

private:
    static constexpr std::size_t kMostKinds = 256;
    std::set<std::string> m_told;
    std::deque<std::string> m_order;
};

// Failures told once by several threads (a writer and the thread that writes its slow pipe).
class SharedRepeatedFailures {
public:
    bool isNew(const std::string& text)
    {
        std::lock_guard lock(m_mutex);
        return m_told.isNew(text);
    }

private:
    std::mutex m_mutex;
    RepeatedFailures m_told;
};

} // namespace plat
