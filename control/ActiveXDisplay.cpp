#include "control/ActiveXDisplay.h"

#include "core/ValueText.h"

#include <string>

namespace vn {

ActiveXDisplay::ActiveXDisplay() { declareInput<&ActiveXDisplay::onValue>(val, "ActiveXToken"); }

Str ActiveXDisplay::textOf(ActiveXToken& token)
{
    std::string text = token.getClassId().c_str();
    Dims size;
    if (token.getSize(size)) {
        text += ' ';
        text += dimsToText(size).c_str();
    }
    return Str(text.c_str());
}

void ActiveXDisplay::onValue(Ref<ActiveXToken> token)
{
    showText(textOf(*token));
}

} // namespace vn
