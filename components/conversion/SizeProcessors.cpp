#include "components/conversion/SizeProcessors.h"

#include <algorithm>

namespace vn {

namespace {

int32_t clampedSide(int32_t value) { return std::clamp(value, 0, 10000); }

} // namespace

SizeMaker::SizeMaker()
{
    declareInput<&SizeMaker::onWidth>(width, "IntegerToken");
    declareInput<&SizeMaker::onHeight>(height, "IntegerToken");
    declareOutput(size, "SizeToken");
}

void SizeMaker::onWidth(Ref<IntegerToken> token)
{
    m_width = clampedSide(token->value());
    send();
}

void SizeMaker::onHeight(Ref<IntegerToken> token)
{
    m_height = clampedSide(token->value());
    send();
}

void SizeMaker::send() { size->emit(makeObj<SizeTk>(static_cast<int16_t>(m_width), static_cast<int16_t>(m_height))); }

} // namespace vn
