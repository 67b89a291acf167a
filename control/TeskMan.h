// TeskMan: asks the host of its control to insert a further control. Every ActiveX token that
// arrives fires the control's InsertControl event at once, while the network run that
// delivered the token is still going on.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/IdeTokens.h"

namespace vn {

class TeskMan : public StdProcessor {
    VN_OBJ(TeskMan)
    VN_EV_INPUT(insertControl);

    // The modes of InsertControl: the size given or left to the host.
    static constexpr int16_t modeDefaultSize = 0;
    static constexpr int16_t modeGivenSize = 1;

    TeskMan();
    // Nothing fires when the processor's window was never made inside a control.
    void onInsertControl(Ref<ActiveXToken> token);
};

} // namespace vn
