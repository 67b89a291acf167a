// ActiveXMaker: describes an ActiveX control for the host to insert. Each change of the class id
// or of the size builds a new ActiveX token on `control`; the size goes with it only when both
// its sides are greater than 0.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/IdeTokens.h"
#include "tokens/RangeSizeTokens.h"

#include <cstdint>

namespace vn {

class ActiveXMaker : public StdProcessor {
    VN_OBJ(ActiveXMaker)
    VN_DATA_INPUT(classId);
    VN_DATA_INPUT(size);
    VN_DATA_OUTPUT(control);

    ActiveXMaker();
    void onClassId(Ref<TextToken> token);
    void onSize(Ref<SizeToken> token);
    void emitControl();

private:
    Str m_classId;
    int16_t m_width = -1;
    int16_t m_height = -1;
};

} // namespace vn
