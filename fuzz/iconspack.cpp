// Reads arbitrary bytes as a picture package, then looks up and reads every picture it gave.
#include "ui/PicPool.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
    vn::Ref<vn::PicPool> pool = vn::ConcretePicPool::create(in, vn::ConcretePictureFactory::shared());
    auto& concrete = dynamic_cast<vn::ConcretePicPool&>(*pool);
    int64_t pixels = 0;
    vn::Ref<vn::PicsList> list = concrete.list();
    for (vn::PicRef* entry : list->elts) {
        vn::Picture24* picture = pool->getPicture(entry->name.get());
        if (!picture)
            __builtin_trap();   // every entry's name finds a picture (maybe an earlier one)
        const vn::Dims dims = entry->picture()->getDims();
        if (dims.width < 0 || dims.height < 0)
            __builtin_trap();
        pixels += int64_t(dims.width) * dims.height;
        if (dims.width > 0 && dims.height > 0) {
            vn::Col24 color;
            entry->picture()->getPixel({int16_t(dims.width - 1), int16_t(dims.height - 1)}, color);
        }
    }
    if (pixels * 3 > int64_t(size))
        __builtin_trap();   // pictures hold no more pixels than the input had bytes
    return 0;
}
