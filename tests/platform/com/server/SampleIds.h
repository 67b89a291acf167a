// Identifiers of the sample server shared by the server library and the tests.
#pragma once

#include "platform/com/Dispatch.h"

namespace sample {

constexpr plat::Guid classId = plat::makeGuid(0x5B3C1E70, 0x8D2A, 0x4F6B, 0x9C, 0x41, 0x2A, 0x7E, 0x0D, 0x3F, 0x9B, 0x10);
constexpr plat::Guid libraryId = plat::makeGuid(0x5B3C1E71, 0x8D2A, 0x4F6B, 0x9C, 0x41, 0x2A, 0x7E, 0x0D, 0x3F, 0x9B, 0x10);
constexpr plat::Guid dispatchId = plat::makeGuid(0x5B3C1E72, 0x8D2A, 0x4F6B, 0x9C, 0x41, 0x2A, 0x7E, 0x0D, 0x3F, 0x9B, 0x10);
constexpr plat::Guid eventsId = plat::makeGuid(0x5B3C1E73, 0x8D2A, 0x4F6B, 0x9C, 0x41, 0x2A, 0x7E, 0x0D, 0x3F, 0x9B, 0x10);

constexpr const char* progId = "PlatcomTest.Sample.1";
constexpr const char* versionIndependentProgId = "PlatcomTest.Sample";

// A control class of the same server: "PlatcomTest.Control.1", painted in controlColour,
// with a Caption property (id 1) and Fire(text) (id 2) firing Fired(text) (event id 1).
constexpr plat::Guid controlClassId = plat::makeGuid(0x5B3C1E74, 0x8D2A, 0x4F6B, 0x9C, 0x41, 0x2A, 0x7E, 0x0D, 0x3F, 0x9B, 0x10);
constexpr plat::Guid controlEventsId = plat::makeGuid(0x5B3C1E75, 0x8D2A, 0x4F6B, 0x9C, 0x41, 0x2A, 0x7E, 0x0D, 0x3F, 0x9B, 0x10);
constexpr plat::Guid controlDispatchId = plat::makeGuid(0x5B3C1E76, 0x8D2A, 0x4F6B, 0x9C, 0x41, 0x2A, 0x7E, 0x0D, 0x3F, 0x9B, 0x10);
constexpr const char* controlProgId = "PlatcomTest.Control.1";
constexpr uint32_t controlColour = 0x0000C000; // a colour reference: green

// _DSample
constexpr plat::DispId captionId = 1; // property, text
constexpr plat::DispId countId = 2;   // property, 32-bit integer
constexpr plat::DispId addId = 3;     // Add(a, b) -> a + b
constexpr plat::DispId pingId = 4;    // Ping(text): fires Pong(text)
constexpr plat::DispId bumpId = 5;    // Bump(): Count + 1, fires Counted(Count)

// _DSampleEvents
constexpr plat::DispId pongEvent = 1;
constexpr plat::DispId countedEvent = 2;

} // namespace sample
