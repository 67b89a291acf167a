// The test controls that the page tests host, served by the library page_test_controls:
// - the event control: events Click (1) and Change (2, Value), persistent Value and Text,
//   registered with its type library; it answers the page activation interface;
// - the storage control: its state in a storage (IPersistStorage only), no type information;
// - the stream control: its state in a stream through IPersistStream only, no type information;
// - the refused control: registered, but its server refuses to make it.
// Every control writes what happens to it into the library's journal as "ID what", ID being
// the child-window id its site gives it.
#pragma once

#include "platform/com/Dispatch.h"

#include <string>
#include <vector>

namespace pagetest {

constexpr plat::Guid libraryId = plat::makeGuid(0x5E1B0001, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
constexpr plat::Guid eventControlId = plat::makeGuid(0x5E1B0002, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
constexpr plat::Guid dispatchId = plat::makeGuid(0x5E1B0003, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
constexpr plat::Guid eventsId = plat::makeGuid(0x5E1B0004, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
constexpr plat::Guid storageControlId = plat::makeGuid(0x5E1B0005, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
constexpr plat::Guid streamControlId = plat::makeGuid(0x5E1B0008, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);
constexpr plat::Guid refusedControlId = plat::makeGuid(0x5E1B0006, 0x2A3B, 0x4C5D, 0x8E, 0x9F, 0x10, 0x21, 0x32, 0x43, 0x54, 0x65);

constexpr const char* eventControlProgId = "PageTest.EventControl.1";
constexpr const char* storageControlProgId = "PageTest.StorageControl.1";
constexpr const char* streamControlProgId = "PageTest.StreamControl.1";
constexpr const char* refusedControlProgId = "PageTest.RefusedControl.1";

constexpr plat::DispId valueId = 1;
constexpr plat::DispId textId = 2;
constexpr plat::DispId fireClickId = 3;
constexpr plat::DispId clickEvent = 1;
constexpr plat::DispId changeEvent = 2;

// The library's exports besides the server entries (found with plat::serverEntry).
using JournalEntry = std::vector<std::string>* (*)();
using LiveCountEntry = int (*)();
// Fires an event of the live event control with that id, the way a control that does not keep
// itself alive while firing would; false when there is no such control.
using FireBareEntry = bool (*)(int childId, int eventId);
// The status the page activation method answers from now on (S_OK at first).
using ActivationResultEntry = void (*)(int32_t status);

} // namespace pagetest
