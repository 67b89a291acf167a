// SoundPlayer: every name arriving on fileName is handed, unchanged and unresolved, to the
// platform's simple sound call, which plays it in the background, once or (while loop was last
// true) in a loop. A false on loop stops whatever that call plays in the process. The processor
// keeps only the loop setting; the sound outlives it. A name that does not play leaves a line in
// the fatal log (an empty name asks for nothing).
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class SoundPlayer : public StdProcessor {
    VN_OBJ(SoundPlayer)
    VN_EV_INPUT(fileName);
    VN_DATA_INPUT(loop);

    SoundPlayer();
    void onFileName(Ref<TextToken> token);
    void onLoop(Ref<BooleanToken> token);

    bool isLooping() const { return m_looping; }

private:
    bool m_looping = false;
};

} // namespace vn
