#include "components/widgets/keyboard/Keyboard.h"

#include "core/ValueText.h"
#include "ui/GdiHelpers.h"

namespace vn {

// ---- Keyboard ----------------------------------------------------------------------------------

Keyboard::Keyboard()
{
    declareOutput(keyDown, "KbdKeyToken");
    declareOutput(keyUp, "KbdKeyToken");
    declareOutput(pushedKey, "KbdKeyToken");
    declareOutput(shiftOn, "BooleanToken");
    declareOutput(ctrlOn, "BooleanToken");
    declareOutput(altOn, "BooleanToken");
    afterKeyStroke();
    pushedKey->emit(makeObj<NullKbdKey>());
}

void Keyboard::afterKeyStroke()
{
    shiftOn->emit(makeObj<BoolTk>(isShiftDown() != 0));
    ctrlOn->emit(makeObj<BoolTk>(isCtrlDown() != 0));
    altOn->emit(makeObj<BoolTk>(isAltDown() != 0));
}

bool Keyboard::onKeyStroke(int virtualKey, int scan, bool extended, bool up)
{
    Ref<KbdKeyTk> key = makeObj<KbdKeyTk>(virtualKey, scan, extended);
    afterKeyStroke();
    if (up) {
        keyUp->emit(key);
        pushedKey->emit(makeObj<NullKbdKey>());
    } else {
        keyDown->emit(key);
        pushedKey->emit(key);
    }
    return true;
}

// ---- BasicKeyStroke ----------------------------------------------------------------------------

BasicKeyStroke::BasicKeyStroke()
{
    declareInput<&BasicKeyStroke::onKey>(key, "KbdKeyToken");
    declareOutput(down, "StatelessToken");
    declareOutput(up, "StatelessToken");
}

void BasicKeyStroke::onKey(Ref<KbdKeyToken> token) { curKey = Ref<IKbdKey>(token.get()); }

bool BasicKeyStroke::onKeyStroke(int virtualKey, int, bool, bool isUp)
{
    IKbdKey* watched = curKey.get();
    if (!watched || watched->getKCode() != virtualKey || !modifiersMatch())
        return false;
    if (isUp)
        up->emit(makeObj<StatelessToken>());
    else
        down->emit(makeObj<StatelessToken>());
    return true;
}

// ---- KeyStrokeAdv ------------------------------------------------------------------------------

KeyStrokeAdv::KeyStrokeAdv()
{
    declareInput<&KeyStrokeAdv::onShift>(shift, "BooleanToken");
    declareInput<&KeyStrokeAdv::onCtrl>(ctrl, "BooleanToken");
    declareInput<&KeyStrokeAdv::onAlt>(alt, "BooleanToken");
}

bool KeyStrokeAdv::modifiersMatch()
{
    return (isShiftDown() != 0) == curShift && (isCtrlDown() != 0) == curCtrl && (isAltDown() != 0) == curAlt;
}

// ---- KbdKeyDisplay -----------------------------------------------------------------------------

KbdKeyDisplay::KbdKeyDisplay() { declareInput<&KbdKeyDisplay::onVal>(val, "KbdKeyToken"); }

void KbdKeyDisplay::onVal(Ref<KbdKeyToken> token)
{
    showText(kbdKeyToText(token->getKCode(), token->getSCode(), token->isExtended()));
}

} // namespace vn
