// Reads arbitrary bytes as a bitmap file (written to a scratch file first), then reads every
// pixel of the picture it gave.
#include "ui/BmpReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string s_path = [] {
        setenv("VN_FATAL_LOG", "/dev/null", 0);
        return "/tmp/vn-fuzz-bitmapfile-" + std::to_string(getpid()) + ".bmp";
    }();
    {
        std::ofstream out(s_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    std::unique_ptr<vn::Picture24> picture(vn::readBmpPicture(s_path.c_str(), vn::ConcretePictureFactory::shared()));
    if (picture) {
        const vn::Dims dims = picture->getDims();
        if (int64_t(dims.width) * dims.height * 3 > int64_t(size))
            __builtin_trap();   // a picture is only made from pixels the file held
        int sum = 0;
        for (int16_t y = 0; y < dims.height; ++y)
            for (int16_t x = 0; x < dims.width; ++x) {
                vn::Col24 color;
                picture->getPixel({x, y}, color);
                sum += color.blue;
            }
        (void)sum;
    }
    return 0;
}
