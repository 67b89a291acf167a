// Fire commands: each fires one Send event of the control that hosts its owner. The owner is
// held weakly, so a queued command never keeps its processor alive; when the owner has been
// destroyed before the command runs, the command fires nothing.
#pragma once

#include "control/ScriptInterfaces.h"
#include "core/ACommand.h"
#include "core/Atom.h"

namespace vn {

// The owner link shared by the fire commands.
class FireCommand : public ACommand {
public:
    VN_WEAK_LINK(IScriptSinkOwner, owner);

protected:
    FireCommand() = default;
    explicit FireCommand(IScriptSinkOwner* sinkOwner) { owner.setSupplier(sinkOwner); }
    // The event operations of the owner's control; null when the owner is gone or has none.
    IScriptEvents* events();
};

class FireSignalCmd : public FireCommand {
    VN_OBJ(FireSignalCmd)
    FireSignalCmd() = default;
    explicit FireSignalCmd(IScriptSinkOwner* sinkOwner) : FireCommand(sinkOwner) {}
    void execute() override;
};

class FireBooleanCmd : public FireCommand {
    VN_OBJ(FireBooleanCmd)
    VN_ATOM(bool, value, false);
    FireBooleanCmd() = default;
    FireBooleanCmd(IScriptSinkOwner* sinkOwner, bool fired) : FireCommand(sinkOwner), value(fired) {}
    void execute() override;
};

class FireIntegerCmd : public FireCommand {
    VN_OBJ(FireIntegerCmd)
    VN_ATOM(int32_t, value, 0);
    FireIntegerCmd() = default;
    FireIntegerCmd(IScriptSinkOwner* sinkOwner, int32_t fired) : FireCommand(sinkOwner), value(fired) {}
    void execute() override;
};

class FireRealCmd : public FireCommand {
    VN_OBJ(FireRealCmd)
    VN_ATOM(float, value, 0.0f);
    FireRealCmd() = default;
    FireRealCmd(IScriptSinkOwner* sinkOwner, float fired) : FireCommand(sinkOwner), value(fired) {}
    void execute() override;
};

class FireTextCmd : public FireCommand {
    VN_OBJ(FireTextCmd)
    VN_ATOM(Str, value);
    FireTextCmd() = default;
    FireTextCmd(IScriptSinkOwner* sinkOwner, const Str& fired) : FireCommand(sinkOwner), value(Str(fired)) {}
    void execute() override;
};

} // namespace vn
