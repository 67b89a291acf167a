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
    // Values reach a display only after its window exists; one without a window shows nothing.
    if (editor)
        editor->setText(textOf(*token));
}

} // namespace vn
