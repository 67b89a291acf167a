#include "components/conversion/IntegerSelectors.h"

#include <algorithm>
#include <utility>

namespace vn {

IntSelector::IntSelector()
{
    auto declareAll = [this]<int... Index>(std::integer_sequence<int, Index...>, auto&... inputs) {
        (declareInput<&IntSelector::onS<Index>>(inputs, "StatelessToken"), ...);
    };
    declareAll(std::make_integer_sequence<int, 10>{}, s0, s1, s2, s3, s4, s5, s6, s7, s8, s9);
    declareOutput(num, "IntegerToken");
}

void IntSelector::emitIndex(int index) { num->emit(makeObj<IntTk>(index)); }

IntToBinary::IntToBinary()
{
    declareInput<&IntToBinary::onNum>(num, "IntegerToken");
    Link<DataOutputPort>* const outputs[] = {&b7, &b6, &b5, &b4, &b3, &b2, &b1, &b0};
    for (Link<DataOutputPort>* output : outputs)
        declareOutput(*output, "BooleanToken");
}

void IntToBinary::onNum(Ref<IntegerToken> token) { emitBits(std::clamp(token->value(), 0, 255)); }

void IntToBinary::emitBits(int value)
{
    const Link<DataOutputPort>* const outputs[] = {&b0, &b1, &b2, &b3, &b4, &b5, &b6, &b7};
    for (int bit = 0; bit < 8; ++bit)
        emitBit(Ref<OutputPort>(outputs[bit]->get()), value, bit);
}

void IntToBinary::emitBit(const Ref<OutputPort>& port, int value, int bit)
{
    port->emit(makeObj<BoolTk>(((value >> bit) & 1) != 0));
}

} // namespace vn
