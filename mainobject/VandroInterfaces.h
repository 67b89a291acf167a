// The main object server's class and interfaces, shared by the server (libVNMain.so), the
// engine library, which creates the main object and hands it the engine manager's repaint
// interface, and the player control, which creates an engine object and asks it for a repaint
// on every paint. Both kinds of object belong to the one class; the interface asked for at
// creation picks the kind.
#pragma once

#include "mainobject/WorkScreenManager.h"
#include "platform/com/Unknown.h"

namespace plat {
class DeviceContext;
}

namespace vn {

constexpr plat::Guid vandroMainClassId =
    plat::makeGuid(0x3F6A9C10, 0x52B7, 0x4E0D, 0x8A, 0x61, 0x0C, 0x94, 0xD2, 0x1B, 0x7E, 0x25);
constexpr const char* vandroMainProgId = "Vandrel.Main.1";
constexpr const char* vandroMainVersionIndependentProgId = "Vandrel.Main";
constexpr const char* vandroMainDescription = "Vandrel Main Library";

// The main object: keeps the engine manager's repaint interface for every engine object.
struct IVandroMain : plat::IUnknown {
    static constexpr plat::Guid iid =
        plat::makeGuid(0x3F6A9C11, 0x52B7, 0x4E0D, 0x8A, 0x61, 0x0C, 0x94, 0xD2, 0x1B, 0x7E, 0x25);
    using Parent = plat::IUnknown;

    // Stores `manager` (null included) as the one pointer of the process that every engine
    // object forwards to, replacing the one before. Takes no reference: the caller clears it
    // before the manager goes away.
    virtual void setWorkScreenManager(IWorkScreenManager* manager) = 0;
};

// The engine object: relays repaint requests to the stored manager.
struct IVandroEngine : plat::IUnknown {
    static constexpr plat::Guid iid =
        plat::makeGuid(0x3F6A9C12, 0x52B7, 0x4E0D, 0x8A, 0x61, 0x0C, 0x94, 0xD2, 0x1B, 0x7E, 0x25);
    using Parent = plat::IUnknown;

    // Hands `deviceContext` unchanged to the stored manager's repaint request; nothing while
    // no manager is stored.
    virtual void requestRepaint(plat::DeviceContext* deviceContext) = 0;
};

} // namespace vn
