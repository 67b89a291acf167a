// ActiveXDisplay: shows an ActiveX token as text, its class id followed, when the token carries
// a valid size, by a blank and the size ("80 x 40").
#pragma once

#include "tokens/IdeTokens.h"
#include "ui/StrDisplay.h"

namespace vn {

class ActiveXDisplay : public StrDisplay {
    VN_OBJ(ActiveXDisplay)
    VN_DATA_INPUT(val);

    ActiveXDisplay();
    void onValue(Ref<ActiveXToken> token);
    // The text shown for a token.
    static Str textOf(ActiveXToken& token);
};

} // namespace vn
