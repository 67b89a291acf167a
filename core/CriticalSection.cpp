#include "core/CriticalSection.h"

#include "platform/sys/CriticalSection.h"

namespace vn {

namespace {

class PlatformCriticalSection final : public CriticalSection {
public:
    void enter() override { m_section.enter(); }
    void leave() override { m_section.leave(); }

private:
    plat::CriticalSection m_section;
};

} // namespace

CriticalSection* newCriticalSection() { return new PlatformCriticalSection; }

} // namespace vn
