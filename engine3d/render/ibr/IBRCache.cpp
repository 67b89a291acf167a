#include "engine3d/render/ibr/IBRCache.h"

#include "core/FatalLog.h"
#include "core/RTObject.h"
#include "core/RealTimeFactory.h"
#include "engine3d/AlignedMemory.h"
#include "engine3d/render/ibr/SwarmGroups.h"

#include <emmintrin.h>

#include <cstring>

namespace vn::e3d {

// ---- rings of groups -----------------------------------------------------------------------

void SampleGroupLink::unlink()
{
    previous->next = next;
    next->previous = previous;
    previous = next = this;
}

SampleGroup* SampleRing::first() const
{
    return empty() ? nullptr : static_cast<SampleGroup*>(m_head.next);
}

SampleGroup* SampleRing::after(const SampleGroup* group) const
{
    return group->next == &m_head ? nullptr : static_cast<SampleGroup*>(group->next);
}

int SampleRing::count() const
{
    int n = 0;
    for (const SampleGroupLink* link = m_head.next; link != &m_head; link = link->next)
        ++n;
    return n;
}

void SampleRing::append(SampleGroup* group)
{
    group->unlink();
    SampleGroupLink* last = m_head.previous;
    group->previous = last;
    group->next = &m_head;
    last->next = group;
    m_head.previous = group;
}

void SampleRing::takeAll(SampleRing& other)
{
    if (other.empty() || &other == this)
        return;
    SampleGroupLink* first = other.m_head.next;
    SampleGroupLink* last = other.m_head.previous;
    other.m_head.previous = other.m_head.next = &other.m_head;
    SampleGroupLink* tail = m_head.previous;
    tail->next = first;
    first->previous = tail;
    last->next = &m_head;
    m_head.previous = last;
}

void SampleRing::clear()
{
    while (!empty())
        delete static_cast<SampleGroup*>(m_head.next);
}

// ---- sample groups -------------------------------------------------------------------------

SampleGroup::SampleGroup(const ColourPoints& layer, const Vect4& min, const Vect4& max, const Vect4& stepIn,
                         float densityIn)
    : boxMin(min), boxMax(max), step(stepIn), density(densityIn)
{
    const int32_t n = (layer.count + 3) & ~3;
    if (n <= 0 || n > layer.capacity)
        return;
    positions = static_cast<int16_t*>(alignedAlloc16(std::size_t(n) * 6));
    colours = static_cast<uint8_t*>(alignedAlloc16(std::size_t(n) * 3));
    if (!positions || !colours) {
        fatalLog("SampleGroup::SampleGroup : out of memory, the group holds no points");
        alignedFree(positions);
        alignedFree(colours);
        positions = nullptr;
        colours = nullptr;
        return;
    }
    count = n;
    // Converted under the thread's rounding, saturated to 16 bits: four points per block of
    // 4 x, 4 y, 4 z.
    const __m128 scale = _mm_set1_ps(kQuantSteps);
    for (int32_t i = 0; i < n; i += 4) {
        const __m128i qx = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(layer.x + i), scale));
        const __m128i qy = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(layer.y + i), scale));
        const __m128i qz = _mm_cvtps_epi32(_mm_mul_ps(_mm_loadu_ps(layer.z + i), scale));
        int16_t* block = positions + (i >> 2) * 12;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block), _mm_packs_epi32(qx, qy));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(block + 8), _mm_packs_epi32(qz, qz));
    }
    std::memcpy(colours, layer.colour, std::size_t(n) * 3);
}

SampleGroup::~SampleGroup()
{
    alignedFree(positions);
    alignedFree(colours);
    unlink();
}

Vect4 SampleGroup::position(int point) const
{
    return {boxMin.x + float(quantised(point, 0)) * step.x, boxMin.y + float(quantised(point, 1)) * step.y,
            boxMin.z + float(quantised(point, 2)) * step.z, 0};
}

// ---- the cache -----------------------------------------------------------------------------

IBRCache::IBRCache() : m_lock(RealTimeFactory::instance()->createSemaphore(1, 1)) {}

IBRCache::~IBRCache()
{
    if (!RealTimeFactory::instance()->wait(m_lock.get(), kIBRLockMilliseconds)) {
        fatalLog("IBRCache::~IBRCache : the cache's lock is still held, its semaphore is kept");
        (void)m_lock.release();   // its holder may still give it back
    }
    m_groups.clear();
}

void IBRCache::clear() { m_groups.clear(); }

IBRCache* IBRCache::lock()
{
    return RealTimeFactory::instance()->wait(m_lock.get(), kIBRLockMilliseconds) ? this : nullptr;
}

void IBRCache::unlock() { m_lock->release(); }

} // namespace vn::e3d
