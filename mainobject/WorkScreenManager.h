// The repaint interface between the engine and the main object: the engine manager
// (core/Vandrel.h) implements it and hands it to the main object, whose engine objects forward
// the player's repaint requests to it. It lies here, below both, so that neither includes the
// other's headers for it.
#pragma once

namespace vn {

// The repaint request the main COM object forwards from the player; the device context is
// not used.
class IWorkScreenManager {
public:
    virtual ~IWorkScreenManager() = default;
    virtual void requestRepaint(void* deviceContext) = 0;
};

} // namespace vn
