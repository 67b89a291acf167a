// Reads arbitrary bytes as a panoramic tile file; when they give tiles, draws a small view of
// the store, saves it and reads that file again.
#include "engine3d/render/panorama/DirCube.h"
#include "ui/Picture24.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_quiet = [] {
        setenv("VN_FATAL_LOG", "/dev/null", 0);
        return true;
    }();
    (void)s_quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    vn::e3d::DirCube cube(in);
    if (cube.tileCount() == 0)
        return 0;
    vn::WinPicture24 picture(vn::Dims{40, 30});
    const float attitude[3] = {0.5f, -0.25f, 0.125f};
    cube.drawView(attitude, 20.0f, 1, picture);
    std::ostringstream out;
    cube.save(0.6f, out);
    std::istringstream again(out.str());
    vn::e3d::DirCube reread(again);
    return 0;
}
