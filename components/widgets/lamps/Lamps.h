// The panel lamps: a pane showing the picture "RED_LED" while on and "GREEN_LED" while off,
// centred and unscaled, from the picture package "vandra.ipk" of the current directory, else the
// one beside the program (read once per process and shared by every lamp; sharedLedPicPool);
// without the package, only the background. Lamps paint at once, from their handlers, and emit
// nothing.
//   LED       follows the Boolean at `on`.
//   EvLED     follows the Booleans arriving at the event input `setVal`.
//   Alarm     on with a signal at `set`, off with one at `reset`.
//   ARAlarm   on with `set`, off by itself 500 ms after the latest one (AutoResetAlarm.h).
//   MRAlarm   on with `set`, off when the user presses the left button on it.
#pragma once

#include "core/Atom.h"
#include "tokens/BasicTokens.h"
#include "ui/FrameProcessor.h"

namespace vn {

class PicPool;

class BaseLED : public FrameProcessor {
    VN_ABSTRACT_OBJ(BaseLED)
public:
    // Paints the background and the picture of the state now; nothing without a pane.
    void redraw() override;
    virtual bool isOn() = 0;
    // The pool every lamp draws from, read on first use.
    static PicPool& picturePool();

protected:
    BaseLED() = default;
};

// LED and EvLED: the state changes, and is painted, only when a different value arrives.
class BooleanLED : public BaseLED {
    VN_ABSTRACT_OBJ(BooleanLED)
public:
    VN_ATOM(bool, onState, false);

    bool isOn() override { return onState.get(); }
    void onValue(Ref<BooleanToken> token);

protected:
    BooleanLED() = default;
};

class LED : public BooleanLED {
    VN_OBJ(LED)
    VN_DATA_INPUT(on);
    LED();
};

class EvLED : public BooleanLED {
    VN_OBJ(EvLED)
    VN_EV_INPUT(setVal);
    EvLED();
};

class BaseAlarm : public BaseLED {
    VN_ABSTRACT_OBJ(BaseAlarm)
public:
    VN_EV_INPUT(set);
    VN_ATOM(bool, turnedOn, false);

    bool isOn() override { return turnedOn.get(); }
    // onSet, then on and painted, also when it was on already.
    void onSetSignal();
    // Off and painted, also when it was off already.
    void turnOff();

protected:
    BaseAlarm();
    virtual void onSet() {}
};

class Alarm : public BaseAlarm {
    VN_OBJ(Alarm)
    VN_EV_INPUT(reset);
    Alarm();
};

class MRAlarm : public BaseAlarm {
    VN_OBJ(MRAlarm)
    MRAlarm() = default;
    void onMouseDown(MousePoint) override { turnOff(); }
};

} // namespace vn
