// Reads arbitrary bytes as a bitmap file (written to a scratch file first), then reads the
// pixels of the picture it gave.
#include "ui/BmpReader.h"

#include <algorithm>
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
        // Every pixel of the rows the file could hold is read; a picture larger than the file
        // (a file cut short) must be black where the file held nothing, as at its top right.
        const vn::Dims dims = picture->getDims();
        const int64_t stride = (int64_t(dims.width) * 3 + 3) & ~3;
        const int64_t rows = std::min<int64_t>(dims.height, stride ? int64_t(size) / stride + 1 : dims.height);
        int sum = 0;
        for (int16_t y = 0; y < rows; ++y)
            for (int16_t x = 0; x < dims.width; ++x) {
                vn::Col24 color;
                picture->getPixel({x, y}, color);
                sum += color.blue;
            }
        (void)sum;
        if (dims.width > 0 && stride * dims.height > int64_t(size)) {
            vn::Col24 corner;
            picture->getPixel({int16_t(dims.width - 1), int16_t(dims.height - 1)}, corner);
            if (corner != vn::Col24(0, 0, 0))
                __builtin_trap();   // a pixel the file did not hold is not black
        }
    }
    return 0;
}
