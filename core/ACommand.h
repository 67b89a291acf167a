// Commands of the engine manager's queue. An ACommand is a deferred unit of work that the
// manager runs on the user-interface thread at its next idle pass; any thread may post one.
// ListOfCommands is the queue itself, in posting order: a command destroyed while it waits
// leaves the list by itself and never runs.
#pragma once

#include "core/Links.h"
#include "core/Type.h"

namespace vn {

class ACommand : public virtual Obj {
public:
    // The work, on the user-interface thread.
    virtual void execute() = 0;
    // True unless a command answers otherwise; the queue does not ask it.
    virtual bool isValid() { return true; }
};

class ListOfCommands : public virtual Obj {
    VN_OBJ(ListOfCommands)
    VN_LINKS(ACommand, commands);

    ListOfCommands() = default;
    void append(const Ref<ACommand>& command) { commands.append(command); }
    // Takes the oldest command out of the list; empty when none.
    Ref<ACommand> takeFirst();
    int size() const { return commands.size(); }
    void clear() { commands.removeAll(); }
};

} // namespace vn
