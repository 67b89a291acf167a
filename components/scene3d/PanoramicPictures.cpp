#include "components/scene3d/PanoramicPictures.h"

#include "core/Vandrel.h"
#include "engine3d/Limits.h"
#include "engine3d/render/panorama/DirCube.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/RegularFileStream.h"
#include "tokens/SceneTokens.h"

namespace vn {

PanPicReader::PanPicReader() : Reader(getVandrel()->findTokenType(Str("PanPicToken"))) {}

Ref<Token> PanPicReader::read(const Str& path)
{
    plat::RegularFileStream file(plat::mapPath(path.c_str()), e3d::kMaxPanoramicFileBytes);
    if (!file.isOpen()) {
        logReadFailure("cannot open", path, file.reason());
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
