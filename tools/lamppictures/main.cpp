// lamppictures: draws the lamps' two pictures and writes them as the picture package the lamps
// read ("vandra.ipk"), to every path it is given.
#include "tools/lamppictures/LampPictures.h"

#include "ui/PicPackageWriter.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: lamppictures PACKAGE...\n"
                             "Writes the lamps' pictures \"RED_LED\" (lit) and \"GREEN_LED\" (unlit) as a picture package to each path.\n");
        return 2;
    }
    vn::ConcretePictureFactory factory;
    const std::unique_ptr<vn::Picture24> lit = lamp_pictures::drawLitLamp(factory);
    const std::unique_ptr<vn::Picture24> unlit = lamp_pictures::drawUnlitLamp(factory);
    if (!lit || !unlit) {
        std::fprintf(stderr, "lamppictures: the pictures cannot be made\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::ofstream out(argv[i], std::ios::binary | std::ios::trunc);
        if (!out || !vn::writePicturePackage(out, {{"RED_LED", lit.get()}, {"GREEN_LED", unlit.get()}}) || !out.flush()) {
            std::fprintf(stderr, "lamppictures: %s cannot be written\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
