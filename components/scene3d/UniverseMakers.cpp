#include "components/scene3d/UniverseMakers.h"

#include "components/scene3d/SceneSupport.h"
#include "components/scene3d/SceneTokenCarriers.h"
#include "engine3d/Universe.h"
#include "tokens/BasicTokens.h"

namespace vn {

TovekDefaultUni::TovekDefaultUni()
{
    declareInput<&TovekDefaultUni::onGenerate>(generate, "StatelessToken");
    declareOutput(model, "UniverseToken");
}

void TovekDefaultUni::onGenerate() { model->emit(makeObj<UniTk>(newUniverse())); }

TovekMergeUni::TovekMergeUni()
{
    declareInput<&TovekMergeUni::setModel>(model, "UniverseToken");
    declareInput<&TovekMergeUni::addUniverse>(add, "UniverseToken");
    declareOutput(done, "StatelessToken");
    // No default tokens: until a model arrives, an added universe is dropped.
    model->setDefaultToken(Ref<Token>());
    add->setDefaultToken(Ref<Token>());
}

void TovekMergeUni::setModel(Ref<UniverseToken> token)
{
    if (token.get() != lastUni.get())
        lastUni = token;
}

void TovekMergeUni::addUniverse(Ref<UniverseToken> token)
{
    if (!lastUni)
        return;
    e3d::Universe* target = universeOf(lastUni.get());
    e3d::Universe* source = universeOf(token.get());
    if (target && source && target != source) {
        target->mergeFrom(*source, false);
        markChanged(*target);
    }
    done->emit(makeObj<StatelessToken>());
}

} // namespace vn
