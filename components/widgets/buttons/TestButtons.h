// Buttons for trying out a network: one output each, whose caption is the name of the input
// that output is plugged into. TestButton sends a signal per press, TestToggle its state.
#pragma once

#include "components/widgets/buttons/ButtonProcessor.h"
#include "core/InputManager.h"

namespace vn {

class BaseTestButton : public ButtonProcessor {
    VN_ABSTRACT_OBJ(BaseTestButton)
public:
    VN_LINK(Port, lastClientPort);

    // The caption becomes the port's name (empty without a port); the same port changes nothing.
    void setLastClientPort(const Ref<Port>& port);

protected:
    explicit BaseTestButton(bool toggle) : ButtonProcessor(toggle) {}
};

// Watches a test button's output and shows the first client input's name on its face.
class TestOutMan : public IOutputManager {
public:
    void clientConnected(const Ref<OutputPort>& output) override;
    void clientDisconnected(const Ref<OutputPort>& output) override;
};

class TestButton : public BaseTestButton {
    VN_OBJ(TestButton)
    VN_EV_OUTPUT(down);
    TestButton();

protected:
    void onDown() override;
};

class TestToggle : public BaseTestButton {
    VN_OBJ(TestToggle)
    VN_DATA_OUTPUT(isPushed);
    TestToggle();
    // Emits pd's pushed on isPushed.
    void afterKeyStroke() override;

protected:
    void onStateChanged() override { afterKeyStroke(); }
};

} // namespace vn
