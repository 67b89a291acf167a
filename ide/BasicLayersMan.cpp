#include "ide/BasicLayersMan.h"

#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "ide/WorkScreenContainer.h"
#include "tokens/SequenceTokens.h"

namespace vn {

// ---- BasicLayersMan ---------------------------------------------------------------------------

BasicLayersMan::BasicLayersMan()
{
    declareInput<&BasicLayersMan::onSetLayerOff>(setLayerOff, "TextToken");
    declareInput<&BasicLayersMan::onSetLayerOn>(setLayerOn, "TextToken");
    declareInput<&BasicLayersMan::onToggleLayer>(toggleLayer, "TextToken");
    declareOutput(allLayers, "TextSeqToken");
    declareOutput(layersVisibility, "BooleanSeqToken");
}

void BasicLayersMan::onSetLayerOff(Ref<TextToken> token)
{
    Ref<LayersManager> target = getTargetLayersMan();
    if (!target)
        return;
    target->setLayerVisible(token->value(), false);
    afterCommand(target);
}

void BasicLayersMan::onSetLayerOn(Ref<TextToken> token)
{
    Ref<LayersManager> target = getTargetLayersMan();
    if (!target)
        return;
    target->setLayerVisible(token->value(), true);
    afterCommand(target);
}

void BasicLayersMan::onToggleLayer(Ref<TextToken> token)
{
    Ref<LayersManager> target = getTargetLayersMan();
    if (!target)
        return;
    const Str name = token->value();
    if (Ref<Layer> layer = target->findLayer(name))
        target->setLayerVisible(name, !layer->isVisible());
    afterCommand(target);
}

void BasicLayersMan::sendLayers(const Ref<LayersManager>& target)
{
    Ref<TextSequence> names = target ? target->getLayerNames() : makeObj<TextSequence>();
    allLayers->emit(makeObj<TextSeqTk>(names));
    Ref<BooleanSequence> visibility = target ? target->getLayersVisibility() : makeObj<BooleanSequence>();
    layersVisibility->emit(makeObj<BoolSeqTk>(visibility));
}

// ---- LayersControl ----------------------------------------------------------------------------

void LayersControl::onIdle(bool)
{
    const int32_t count = getVandrel()->getLayersChangeCount();
    if (count == m_lastLayersChangeCount)
        return;
    m_lastLayersChangeCount = count;
    sendLayers(getTargetLayersMan());
}

Ref<LayersManager> LayersControl::getTargetLayersMan()
{
    Ref<IProView> ownView = getView();
    if (!ownView)
        throw ConcreteUndefinedExcep("LayersControl: no view");
    auto* container = dynamic_cast<WorkScreenContainer*>(ownView->getContainer());
    return container ? container->getLayersMan() : Ref<LayersManager>();
}

// ---- LayersMan --------------------------------------------------------------------------------

LayersMan::LayersMan()
{
    declareInput<&LayersMan::onCreateLayer>(createLayer, "TextToken");
    declareInput<&LayersMan::onDeleteLayer>(deleteLayer, "TextToken");
    declareInput<&LayersMan::onSetCurLayer>(setCurLayer, "TextToken");
    declareInput<&LayersMan::onRenameCurLayer>(renameCurLayer, "TextToken");
    declareOutput(curLayer, "TextToken");
}

Ref<LayersManager> LayersMan::getTargetLayersMan()
{
    auto* container = dynamic_cast<WorkScreenContainer*>(getVandrel()->getActiveContainer().get());
    return container ? container->getLayersMan() : Ref<LayersManager>();
}

void LayersMan::afterCommand(const Ref<LayersManager>& target)
{
    if (!target)
        return;
    Ref<Layer> current = target->getCurLayer();
    if (current && !current->isVisible())
        target->setLayerVisible(current->getName(), true);
}

void LayersMan::onIdle(bool)
{
    Ref<LayersManager> target = getTargetLayersMan();
    afterCommand(target);
    const int32_t count = getVandrel()->getLayersChangeCount();
    const bool countChanged = count != m_lastLayersChangeCount;
    m_lastLayersChangeCount = count;
    refreshIfChanged(target, countChanged);
}

void LayersMan::refreshIfChanged(const Ref<LayersManager>& target, bool countChanged)
{
    const bool targetChanged = target ? target.get() != lastLayersMan.get() : !m_sentWithoutTarget;
    if (countChanged || targetChanged)
        sendState(target);
}

void LayersMan::sendState(const Ref<LayersManager>& target)
{
    sendLayers(target);
    lastLayersMan = target;
    m_sentWithoutTarget = !target;
    Str name;
    if (target)
        if (Ref<Layer> current = target->getCurLayer())
            name = current->getName();
    curLayer->emit(makeObj<TextTk>(name));
}

void LayersMan::onCreateLayer(Ref<TextToken> token)
{
    Ref<LayersManager> target = getTargetLayersMan();
    if (!target)
        return;
    const Str name = token->value();
    if (!name.isEmpty())
        target->addAndSelectLayer(name);
    afterCommand(target);
}

void LayersMan::onDeleteLayer(Ref<TextToken> token)
{
    Ref<LayersManager> target = getTargetLayersMan();
    if (!target)
        return;
    const Str name = token->value();
    if (!name.isEmpty())
        target->deleteLayer(name);
    afterCommand(target);
}

void LayersMan::onSetCurLayer(Ref<TextToken> token)
{
    Ref<LayersManager> target = getTargetLayersMan();
    if (!target)
        return;
    target->setCurLayer(token->value());
    afterCommand(target);
}

void LayersMan::onRenameCurLayer(Ref<TextToken> token)
{
    Ref<LayersManager> target = getTargetLayersMan();
    if (!target)
        return;
    target->renameCurLayer(token->value());
    afterCommand(target);
}

VN_REGISTER_PROCESSOR(LayersControl, "Layers", "Layers Control");
VN_REGISTER_PROCESSOR(LayersMan, "Vandrel", "Layers Manager");

} // namespace vn
