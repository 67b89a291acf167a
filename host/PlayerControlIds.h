// What the host knows of the player control: the class it creates and the dispatch ids of the
// three properties it uses. The player control server registers itself under these.
#pragma once

#include "platform/com/Dispatch.h"

namespace vn {

constexpr plat::Guid playerControlClassId =
    plat::makeGuid(0x6D2E8B40, 0x91C3, 0x4A57, 0xB0, 0x1E, 0x7A, 0x33, 0x5C, 0xE8, 0x02, 0x9F);
constexpr const char* playerControlProgId = "PLAYER.PlayerCtrl.1";

namespace playerDispatch {
constexpr plat::DispId documentUrl = 1;          // BSTR, read and write
constexpr plat::DispId projectWindowWidth = 4;   // I4, read-only
constexpr plat::DispId projectWindowHeight = 5;  // I4, read-only
} // namespace playerDispatch

} // namespace vn
