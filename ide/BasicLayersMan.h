// The layers processors. BasicLayersMan holds the common ports: three text inputs hide, show and
// toggle a layer by name, and two data outputs send the names and visibility of all layers of
// the target. Subclasses say which layers they act on and what follows each command.
//   LayersControl  the layers of the work screen that holds its own view; sends at the first
//                  idle step and again whenever the layers change counter moved.
//   LayersMan      the layers of the edit work screen in the active document window; also
//                  creates, deletes, selects and renames layers, reports the current layer, and
//                  keeps that layer visible. Sends again when the target changes.
// Inputs only act; the outputs follow at the next idle step.
#pragma once

#include "core/StdProcessor.h"
#include "ide/Layers.h"
#include "tokens/BasicTokens.h"

namespace vn {

class BasicLayersMan : public StdProcessor {
    VN_ABSTRACT_OBJ(BasicLayersMan)
    VN_EV_INPUT(setLayerOff);
    VN_EV_INPUT(setLayerOn);
    VN_EV_INPUT(toggleLayer);
    VN_DATA_OUTPUT(allLayers);
    VN_DATA_OUTPUT(layersVisibility);

    // The layers commands and outputs refer to; empty when none.
    virtual Ref<LayersManager> getTargetLayersMan() = 0;
    // Called after each command that had a target.
    virtual void afterCommand(const Ref<LayersManager>& target) = 0;

    void onSetLayerOff(Ref<TextToken> token);
    void onSetLayerOn(Ref<TextToken> token);
    void onToggleLayer(Ref<TextToken> token);

protected:
    BasicLayersMan();
    // New tokens over new sequences; empty ones without a target.
    void sendLayers(const Ref<LayersManager>& target);
};

class LayersControl : public BasicLayersMan {
    VN_OBJ(LayersControl)
    LayersControl() = default;

    void onIdle(bool edited) override;
    bool pollsAtIdle() override { return true; }
    Ref<LayersManager> getTargetLayersMan() override;
    void afterCommand(const Ref<LayersManager>&) override {}

private:
    int32_t m_lastLayersChangeCount = 0;
};

class LayersMan : public BasicLayersMan {
    VN_OBJ(LayersMan)
    VN_EV_INPUT(createLayer);
    VN_EV_INPUT(deleteLayer);
    VN_EV_INPUT(setCurLayer);
    VN_EV_INPUT(renameCurLayer);
    VN_DATA_OUTPUT(curLayer);
    VN_WEAK_LINK(LayersManager, lastLayersMan);

    LayersMan();

    void onIdle(bool edited) override;
    bool pollsAtIdle() override { return true; }
    Ref<LayersManager> getTargetLayersMan() override;
    // The current layer of the target is made visible again when hidden.
    void afterCommand(const Ref<LayersManager>& target) override;

    void onCreateLayer(Ref<TextToken> token);
    void onDeleteLayer(Ref<TextToken> token);
    void onSetCurLayer(Ref<TextToken> token);
    void onRenameCurLayer(Ref<TextToken> token);

private:
    void refreshIfChanged(const Ref<LayersManager>& target, bool countChanged);
    void sendState(const Ref<LayersManager>& target);

    bool m_sentWithoutTarget = false;
    int32_t m_lastLayersChangeCount = 0;
};

} // namespace vn
