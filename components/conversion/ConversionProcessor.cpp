#include "components/conversion/ConversionProcessor.h"

namespace vn {

ConversionProcessor::~ConversionProcessor() = default;

} // namespace vn
