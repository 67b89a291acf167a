#include "core/Exceptions.h"
#include "components/scene3d/MsgLog.h"

#include "tokens/SequenceTokens.h"

namespace vn {

MsgLog::MsgLog(const Ref<OutputPort>& output)
{
    out = output;
    messages = makeObj<TextSequence>();
    publish();
}

void MsgLog::clear()
{
    Ref<TextSequence> lines(messages.get());
    if (!lines)
        throwUndefined("MsgLog::messages");
    lines->elts.removeAll();
    publish();
}

void MsgLog::add(const Str& line)
{
    Ref<TextSequence> lines(messages.get());
    if (!lines)
        throwUndefined("MsgLog::messages");
    lines->append(line);
    publish();
}

void MsgLog::publish()
{
    Ref<OutputPort> output(out.get());
    if (!output)
        return;
    output->emit(makeObj<TextSeqTk>(Ref<TextSequence>(messages.get())));
}

} // namespace vn
