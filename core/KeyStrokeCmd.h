// KeyStrokeCmd: one key transition seen by the keyboard hook, handed at the next idle pass to
// every view of every work screen.
#pragma once

#include "core/ACommand.h"
#include "core/Atom.h"

namespace vn {

class KeyStrokeCmd : public ACommand {
    VN_OBJ(KeyStrokeCmd)
    VN_ATOM(int32_t, virtualKey, 0);
    VN_ATOM(int32_t, scan, 0);
    VN_ATOM(bool, extended, false);
    VN_ATOM(bool, up, false);

    KeyStrokeCmd() = default;
    KeyStrokeCmd(int key, int scanCode, bool isExtended, bool isUp)
        : virtualKey(key), scan(scanCode), extended(isExtended), up(isUp)
    {
    }
    // Vandrel::broadcastKey with the four values; nothing when the manager is gone.
    void execute() override;
};

} // namespace vn
