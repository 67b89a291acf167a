// Reads arbitrary bytes as a text object file holding regions, then asks every region for
// points, bounds and a drawing on a small surface.
#include "core/ObjectFile.h"
#include "platform/draw/DeviceContext.h"
#include "ui/Regions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_quietLog = (setenv("VN_FATAL_LOG", "/dev/null", 0), true);
    (void)s_quietLog;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    vn::Ref<vn::Obj> main = vn::loadObj(in);
    auto* regions = dynamic_cast<vn::ConcreteRegions*>(main.get());
    if (!regions)
        return 0;
    plat::Surface surface(24, 24);
    plat::DeviceContext dc(surface);
    for (vn::IRegion* region : regions->elts) {
        const vn::RegionBounds bounds = region->getBounds();
        (void)region->contains(bounds.left, bounds.top);
        (void)region->contains((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
        region->draw(vn::Col24(255, 0, 0), 3.5f, dc);
    }
    return 0;
}
