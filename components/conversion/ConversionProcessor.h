// ConversionProcessor: the base of every converter from one value kind to another. It holds the
// one data input `a` and the one data output `res`; the subclass constructor makes both ports.
// Never created by itself and not in the palette.
#pragma once

#include "core/StdProcessor.h"

namespace vn {

class ConversionProcessor : public StdProcessor {
public:
    VN_DATA_INPUT(a);
    VN_DATA_OUTPUT(res);

    // Members go in reverse order: res is released before a, then the StdProcessor destructor runs.
    ~ConversionProcessor() override;

protected:
    ConversionProcessor() = default;
};

} // namespace vn
