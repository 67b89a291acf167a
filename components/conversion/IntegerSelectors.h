// IntSelector and IntToBinary pass between signals, integers and Booleans. IntSelector emits
// the index i of the signal input s<i> that fired (every signal emits, the same one again
// too). IntToBinary clamps each integer to 0..255 and emits its eight bits, b0 (least
// significant) first, each emission complete before the next; its outputs are listed b7 first.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class IntSelector : public StdProcessor {
    VN_OBJ(IntSelector)
    VN_EV_INPUT(s0);
    VN_EV_INPUT(s1);
    VN_EV_INPUT(s2);
    VN_EV_INPUT(s3);
    VN_EV_INPUT(s4);
    VN_EV_INPUT(s5);
    VN_EV_INPUT(s6);
    VN_EV_INPUT(s7);
    VN_EV_INPUT(s8);
    VN_EV_INPUT(s9);
    VN_DATA_OUTPUT(num);

    IntSelector();
    // The handler of s<Index>.
    template <int Index>
    void onS()
    {
        emitIndex(Index);
    }
    void emitIndex(int index);
};

class IntToBinary : public StdProcessor {
    VN_OBJ(IntToBinary)
    VN_DATA_INPUT(num);
    VN_DATA_OUTPUT(b0);
    VN_DATA_OUTPUT(b1);
    VN_DATA_OUTPUT(b2);
    VN_DATA_OUTPUT(b3);
    VN_DATA_OUTPUT(b4);
    VN_DATA_OUTPUT(b5);
    VN_DATA_OUTPUT(b6);
    VN_DATA_OUTPUT(b7);

    IntToBinary();
    void onNum(Ref<IntegerToken> token);
    // Bits 0 to 7 of the value on b0 to b7, in that order.
    void emitBits(int value);
    void emitBit(const Ref<OutputPort>& port, int value, int bit);
};

} // namespace vn
