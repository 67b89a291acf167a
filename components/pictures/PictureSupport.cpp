#include "components/pictures/PictureSupport.h"

#include "core/FatalLog.h"

#include <cmath>
#include <string>

namespace vn {

bool takeColor(float held[3], const float arriving[3], NanComponent nan)
{
    bool differs = false;
    for (int k = 0; k < 3; ++k)
        if (arriving[k] != held[k] && !(nan == NanComponent::CountsAsEqual && std::isnan(arriving[k])))
            differs = true;
    if (differs)
        for (int k = 0; k < 3; ++k)
            held[k] = arriving[k];
    return differs;
}

std::unique_ptr<WinPicture24> makePicture(Dims size)
{
    std::unique_ptr<Picture24> made(ConcretePictureFactory::shared().createPicture(size));
    if (auto* picture = dynamic_cast<WinPicture24*>(made.get())) {
        made.release();
        return std::unique_ptr<WinPicture24>(picture);
    }
    const std::string line = "Cannot make a picture of " + std::to_string(size.width) + " x " + std::to_string(size.height);
    fatalLog(line.c_str());
    return nullptr;
}

Ref<Token> pictureToken(std::unique_ptr<WinPicture24> picture)
{
    return newToken<PixMapPictureToken>(std::unique_ptr<ColorPicture>(std::move(picture)));
}

} // namespace vn
