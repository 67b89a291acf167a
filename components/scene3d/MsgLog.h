// MsgLog: the 3D view's debug log. It keeps its lines in one text sequence and, at every change,
// sends a token over that same sequence (no copy) on the output it was given; the output is held
// weakly, so a log whose view is gone keeps its lines and sends nothing.
#pragma once

#include "components/scene3d/TovekInterfaces.h"
#include "core/OutputPort.h"
#include "tokens/Sequences.h"

namespace vn {

class MsgLog : public ILog {
    VN_OBJ(MsgLog)
    VN_LINK(TextSequence, messages);
    VN_WEAK_LINK(OutputPort, out);

public:
    // Both links empty (made by type name): clear and add raise.
    MsgLog() = default;
    // Sends its empty sequence on the output at once.
    explicit MsgLog(const Ref<OutputPort>& output);

    void clear() override;
    void add(const Str& line) override;
    // A token over the sequence on the output, when there is one.
    void publish();
};

} // namespace vn
