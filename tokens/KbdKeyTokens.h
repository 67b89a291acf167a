// Keyboard key tokens: a virtual-key code, a scan code and the extended flag, -1, -1, false
// meaning no key. The text is kbdKeyToText's ("A (30)", "#112 (59)", "?").
#pragma once

#include "core/Atom.h"
#include "core/Token.h"
#include "tokens/Property.h"

namespace vn {

class IKbdKey : public virtual Obj {
public:
    virtual int32_t getKCode() const = 0;
    virtual int32_t getSCode() const = 0;
    virtual bool isExtended() const = 0;
};

class KbdKeyToken : public Token, public IKbdKey {
    VN_ABSTRACT_OBJ(KbdKeyToken)
};

class KbdKeyTk : public KbdKeyToken, public IReadableProperty {
    VN_OBJ(KbdKeyTk)
    VN_ATOM(int32_t, kCode, -1);
    VN_ATOM(int32_t, sCode, -1);
    VN_ATOM(bool, extended, false);
    KbdKeyTk() = default;
    KbdKeyTk(int32_t keyCode, int32_t scanCode, bool isExtendedKey) : kCode(keyCode), sCode(scanCode), extended(isExtendedKey) {}
    int32_t getKCode() const override { return kCode.get(); }
    int32_t getSCode() const override { return sCode.get(); }
    bool isExtended() const override { return extended.get(); }
    Str getText() const override;
};

// The key of no key: -1, -1, false, read as "?".
class NullKbdKey : public KbdKeyTk {
    VN_OBJ(NullKbdKey)
    NullKbdKey() = default;
};

class KbdKeyVarTk : public KbdKeyTk, public IWritableProperty {
    VN_OBJ(KbdKeyVarTk)
    KbdKeyVarTk() = default;
    KbdKeyVarTk(int32_t keyCode, int32_t scanCode, bool isExtendedKey) : KbdKeyTk(keyCode, scanCode, isExtendedKey) {}
    // "#n": key code n (atol); "?" no key (-1); otherwise the first character, 'a'..'z'
    // upper-cased, 0 for "".
    // The scan code and the extended flag stay. Always accepted.
    bool setText(const Str& text) override;
};

} // namespace vn
