// The fixed identifiers of the PlugCompo control: class, type library, dispatch and event
// interfaces, ProgID, and the dispatch ids of its methods and events.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Unknown.h"

namespace vn::plugcompo {

constexpr plat::Guid classId = plat::makeGuid(0x5B1E7A40, 0x2C6D, 0x4F1A, 0x9E, 0x31, 0x7A, 0x40, 0xC2, 0x18, 0x6B, 0x01);
constexpr plat::Guid libraryId = plat::makeGuid(0x5B1E7A41, 0x2C6D, 0x4F1A, 0x9E, 0x31, 0x7A, 0x40, 0xC2, 0x18, 0x6B, 0x01);
constexpr plat::Guid dispatchId = plat::makeGuid(0x5B1E7A42, 0x2C6D, 0x4F1A, 0x9E, 0x31, 0x7A, 0x40, 0xC2, 0x18, 0x6B, 0x01);
constexpr plat::Guid eventsId = plat::makeGuid(0x5B1E7A43, 0x2C6D, 0x4F1A, 0x9E, 0x31, 0x7A, 0x40, 0xC2, 0x18, 0x6B, 0x01);

constexpr const char* progId = "VNCORE.PlugCompoCtrl.1";
constexpr uint32_t miscStatus = 0x20191;
constexpr uint32_t propertyVersion = 0x00010000;

// _DPlugCompo
enum Method : int32_t { injectSignal = 1, injectBoolean, injectInteger, injectReal, injectText };
// _DPlugCompoEvents
enum Event : int32_t { insertControl = 1, sendSignal, sendBoolean, sendInteger, sendReal, sendText };

} // namespace vn::plugcompo
