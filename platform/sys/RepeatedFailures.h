// Failures told once: a program that meets the same failure at every try (a file or a registry
// that cannot be written, by a writer at work) says so once for each kind of failure, and again
// only after a try succeeded, so that its log does not grow with every try.
#pragma once

#include <set>
#include <string>

namespace plat {

class RepeatedFailures {
public:
    // True the first time the text comes since the last success; it is noted then.
    bool isNew(const std::string& text)
    {
        // Bounded: past that many kinds, each is told once more.
        if (m_told.size() >= kMostKinds)
            m_told.clear();
        return m_told.insert(text).second;
    }
    void succeeded() { m_told.clear(); }

private:
    static constexpr std::size_t kMostKinds = 64;
    std::set<std::string> m_told;
};

} // namespace plat
