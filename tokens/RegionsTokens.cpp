#include "tokens/RegionsTokens.h"

#include "core/ObjectFile.h"
#include "tokens/StoredFile.h"

namespace vn {

Ref<Regions> readRegionsFile(std::istream& in)
{
    Ref<RegionsToken> token = refCast<RegionsToken>(loadObj(in));
    // A file that names another regions file is not followed, so files cannot chain.
    if (!token || dynamic_cast<RegionsVarTk*>(token.get()))
        return Ref<Regions>();
    return token->value();
}

Ref<Regions> RegionsVarTk::value()
{
    if (!regions && !fileName.get().isEmpty()) {
        Ref<RegionsToken> token = refCast<RegionsToken>(loadStoredObjectFile(fileName.get()));
        // A file that names another regions file is not followed, so files cannot chain.
        if (token && !dynamic_cast<RegionsVarTk*>(token.get()))
            regions = token->value();
    }
    return Ref<Regions>(regions.get());
}

bool RegionsVarTk::setText(const Str& text)
{
    fileName = text;
    regions.release();
    return true;
}

} // namespace vn
