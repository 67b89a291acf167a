// The server's module-wide state, one set per process, all zero when the library loads: the
// count of live main and engine objects, the lock count of LockServer, and the stored manager
// pointer that every engine object forwards to. Counts change only atomically; the pointer is
// one word read and written without a lock (the users call from the user-interface thread).
#pragma once

#include <cstdint>

namespace vn {

class IWorkScreenManager;

namespace mainModule {

void objectCreated();
void objectDestroyed();
// Any value, negative included: more unlocks than locks are the caller's mistake to balance.
void lock();
void unlock();
bool canUnload();

void setManager(IWorkScreenManager* manager);
IWorkScreenManager* manager();

} // namespace mainModule

} // namespace vn
