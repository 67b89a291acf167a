#include "components/scene3d/PanoramicPictures.h"

#include "core/Vandrel.h"
#include "engine3d/render/panorama/DirCube.h"
#include "platform/sys/PathMapping.h"
#include "tokens/SceneTokens.h"

#include <fstream>

namespace vn {

PanPicReader::PanPicReader() : Reader(getVandrel()->findTokenType(Str("PanPicToken"))) {}

Ref<Token> PanPicReader::read(const Str& path)
{
    const std::string hostPath = plat::mapPath(path.c_str());
    std::ifstream file;
    if (!hostPath.empty())
        file.open(hostPath, std::ios::in | std::ios::binary);
    if (!file.is_open() || !file) {
        logFileFailure(*this, "cannot open", path);
        return Ref<Token>();
    }
    Ref<DirCubeRef> store = makeObj<DirCubeRef>(new e3d::DirCube(file));
    return makeObj<PanPicTk>(store);
}

NullPanPicMaker::NullPanPicMaker()
{
    declareInput<&NullPanPicMaker::onSend>(send, "StatelessToken");
    declareOutput(panPic, "PanPicToken");
}

void NullPanPicMaker::onSend() { panPic->emit(makeObj<NullPanPic>()); }

PanPicHolder::PanPicHolder() : Holder(getVandrel()->findTokenType(Str("PanPicToken"))) {}

} // namespace vn
