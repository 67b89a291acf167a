// The fixed identifiers of the player control: its class, ProgID, type library, dispatch and
// event interfaces, property page, and the dispatch ids of _DPlayer and _DPlayerEvents. The
// host program creates the control by the class id and uses dispatch ids 1, 4 and 5.
#pragma once

#include "platform/com/Dispatch.h"

namespace vn {

constexpr plat::Guid playerControlClassId =
    plat::makeGuid(0x6D2E8B40, 0x91C3, 0x4A57, 0xB0, 0x1E, 0x7A, 0x33, 0x5C, 0xE8, 0x02, 0x9F);
constexpr const char* playerControlProgId = "PLAYER.PlayerCtrl.1";

namespace player {
constexpr plat::Guid libraryId = plat::makeGuid(0x6D2E8B43, 0x91C3, 0x4A57, 0xB0, 0x1E, 0x7A, 0x33, 0x5C, 0xE8, 0x02, 0x9F);
constexpr plat::Guid dispatchId = plat::makeGuid(0x6D2E8B44, 0x91C3, 0x4A57, 0xB0, 0x1E, 0x7A, 0x33, 0x5C, 0xE8, 0x02, 0x9F);
constexpr plat::Guid eventsId = plat::makeGuid(0x6D2E8B45, 0x91C3, 0x4A57, 0xB0, 0x1E, 0x7A, 0x33, 0x5C, 0xE8, 0x02, 0x9F);
constexpr plat::Guid propertyPageClassId =
    plat::makeGuid(0x6D2E8B46, 0x91C3, 0x4A57, 0xB0, 0x1E, 0x7A, 0x33, 0x5C, 0xE8, 0x02, 0x9F);
constexpr const char* propertyPageProgId = "PLAYER.PlayerPropPage.1";

constexpr uint32_t miscStatus = 0x20191;
constexpr uint32_t propertyVersion = 0x00010000;
} // namespace player

namespace playerDispatch {
constexpr plat::DispId documentUrl = 1;          // BSTR, read and write
constexpr plat::DispId currentPage = 2;          // BSTR, read-only
constexpr plat::DispId mainEventHandler = 3;     // IDispatch, read and write
constexpr plat::DispId projectWindowWidth = 4;   // I4, read-only
constexpr plat::DispId projectWindowHeight = 5;  // I4, read-only
constexpr plat::DispId nextPage = 6;
constexpr plat::DispId prevPage = 7;
constexpr plat::DispId firstPage = 8;
constexpr plat::DispId lastPage = 9;
constexpr plat::DispId gotoPage = 10;
constexpr plat::DispId reloadDocument = 11;
constexpr plat::DispId resetDocument = 12;
constexpr plat::DispId aboutBox = -552;
} // namespace playerDispatch

namespace playerEvents {
constexpr plat::DispId onEnteringPage = 1;
constexpr plat::DispId onExitingPage = 2;
} // namespace playerEvents

} // namespace vn
