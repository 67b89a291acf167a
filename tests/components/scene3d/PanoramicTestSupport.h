// The panoramic tests' stand-in for the renderer's tile store: a store of one colour that counts
// its drawings (those on another thread than the one that made it apart) and deletions.
#pragma once

#include "Scene3dTestSupport.h"

#include "platform/sys/Clock.h"
#include "ui/Picture24.h"

#include <atomic>
#include <thread>

namespace scene3d_test {

struct StoreCounts {
    std::atomic<int> made{0};
    std::atomic<int> deleted{0};
    std::atomic<int> drawings{0};
    std::atomic<int> drawingsElsewhere{0};
};

class PlainStore : public DirCube {
public:
    PlainStore(StoreCounts& counts, Col24 color, float factor = 2.5f) : m_counts(counts), m_color(color), m_factor(factor)
    {
        ++m_counts.made;
    }
    ~PlainStore() override { ++m_counts.deleted; }
    float projectionFactor() const override { return m_factor; }
    // The whole picture in the store's colour; the test clock moves on by drawMilliseconds.
    void drawView(const float attitude[3], float factor, int workerCount, Picture24& picture) override
    {
        ++m_counts.drawings;
        if (std::this_thread::get_id() != m_home)
            ++m_counts.drawingsElsewhere;
        lastAttitude = Vect3{attitude[0], attitude[1], attitude[2]};
        lastFactor = factor;
        lastWorkers = workerCount;
        const Dims size = picture.getDims();
        picture.fillRect(PosDims{0, 0, size.width, size.height}, m_color);
        if (drawMilliseconds)
            plat::TestClock::advance(uint64_t(drawMilliseconds));
    }

    Vect3 lastAttitude;
    float lastFactor = 0;
    int lastWorkers = 0;
    int drawMilliseconds = 0;

private:
    StoreCounts& m_counts;
    std::thread::id m_home = std::this_thread::get_id();
    Col24 m_color;
    float m_factor;
};

inline DirCube* storeIn(Token* token)
{
    auto* picture = dynamic_cast<PanPicToken*>(token);
    Ref<DirCubeRef> store = picture ? picture->getDirCubeRef() : Ref<DirCubeRef>();
    return store ? store->dirCube() : nullptr;
}

} // namespace scene3d_test
