// The keyboard processors. Every key transition of the user-interface thread reaches every
// processor of every work screen at the next idle pass (the engine's keyboard hook queues a
// KeyStrokeCmd, which hands the stroke to every view), whatever the others answered.
//
//   Keyboard        emits, for each stroke, the Shift, Control and Alt states read when the
//                   stroke is processed, then the key on keyDown (and pushedKey) or on keyUp
//                   (and the no-key value on pushedKey).
//   KeyStroke       fires down or up when its key's code goes down or up.
//   KeyStrokeAdv    the same, only while Shift, Control and Alt are held exactly as its inputs
//                   say (a false input means the modifier must not be held).
//   KbdKeyDisplay   shows a key in its text form ("A (30)", "#17 Ext (29)", "?").
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/KbdKeyTokens.h"
#include "ui/StrDisplay.h"

namespace vn {

class Keyboard : public StdProcessor {
    VN_OBJ(Keyboard)
    VN_EV_OUTPUT(keyDown);
    VN_EV_OUTPUT(keyUp);
    VN_DATA_OUTPUT(pushedKey);
    VN_DATA_OUTPUT(shiftOn);
    VN_DATA_OUTPUT(ctrlOn);
    VN_DATA_OUTPUT(altOn);

    // The modifier states and the no-key value are the outputs' first tokens.
    Keyboard();
    bool onKeyStroke(int virtualKey, int scan, bool extended, bool up) override;
    // Emits the three modifier states as they are now.
    void afterKeyStroke() override;
};

class BasicKeyStroke : public StdProcessor {
    VN_ABSTRACT_OBJ(BasicKeyStroke)
public:
    VN_DATA_INPUT(key);
    VN_EV_OUTPUT(down);
    VN_EV_OUTPUT(up);
    VN_LINK(IKbdKey, curKey);

    void onKey(Ref<KbdKeyToken> token);
    // Only the key code is compared: scan codes and extended flags play no part.
    bool onKeyStroke(int virtualKey, int scan, bool extended, bool isUp) override;
    virtual bool modifiersMatch() = 0;

protected:
    BasicKeyStroke();
};

class KeyStroke : public BasicKeyStroke {
    VN_OBJ(KeyStroke)
    KeyStroke() = default;
    bool modifiersMatch() override { return true; }
};

class KeyStrokeAdv : public BasicKeyStroke {
    VN_OBJ(KeyStrokeAdv)
    VN_DATA_INPUT(shift);
    VN_DATA_INPUT(ctrl);
    VN_DATA_INPUT(alt);

    KeyStrokeAdv();
    void onShift(Ref<BooleanToken> token) { curShift = token->value(); }
    void onCtrl(Ref<BooleanToken> token) { curCtrl = token->value(); }
    void onAlt(Ref<BooleanToken> token) { curAlt = token->value(); }
    // Shift, then Control, then Alt held exactly as wanted, read when the stroke is processed.
    bool modifiersMatch() override;

    bool curShift = false;
    bool curCtrl = false;
    bool curAlt = false;
};

class KbdKeyDisplay : public StrDisplay {
    VN_OBJ(KbdKeyDisplay)
    VN_DATA_INPUT(val);

    KbdKeyDisplay();
    void onVal(Ref<KbdKeyToken> token);
};

} // namespace vn
