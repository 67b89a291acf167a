#include "control/ActiveXMaker.h"

namespace vn {

ActiveXMaker::ActiveXMaker()
{
    declareInput<&ActiveXMaker::onClassId>(classId, "TextToken");
    declareInput<&ActiveXMaker::onSize>(size, "SizeToken");
    declareOutput(control, "ActiveXToken");
}

void ActiveXMaker::onClassId(Ref<TextToken> token)
{
    Str text = token->value();
    if (text == m_classId)
        return;
    m_classId = text;
    emitControl();
}

void ActiveXMaker::onSize(Ref<SizeToken> token)
{
    Dims arrived = token->value();
    if (arrived.width == m_width && arrived.height == m_height)
        return;
    m_width = arrived.width;
    m_height = arrived.height;
    emitControl();
}

void ActiveXMaker::emitControl()
{
    if (m_width > 0 && m_height > 0)
        control->emit(makeObj<ActiveXTk>(m_classId, Dims{m_width, m_height}));
    else
        control->emit(makeObj<ActiveXTk>(m_classId));
}

} // namespace vn
