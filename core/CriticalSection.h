// CriticalSection: a lock that the owning thread may enter again (each enter needs its
// leave). Made by newCriticalSection or RealTimeFactory::createCriticalSection; the caller
// owns it and deletes it through the virtual destructor.
#pragma once

namespace vn {

class CriticalSection {
public:
    virtual ~CriticalSection() = default;
    virtual void enter() = 0;
    virtual void leave() = 0;
};

CriticalSection* newCriticalSection();

// Holds a critical section entered for the life of a scope.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : m_section(section) { m_section.enter(); }
    ~CriticalSectionLock() { m_section.leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& m_section;
};

} // namespace vn
