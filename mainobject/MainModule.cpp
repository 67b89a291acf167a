#include "mainobject/MainModule.h"

#include <atomic>

namespace vn::mainModule {

namespace {

std::atomic<int32_t> s_objects { 0 };
std::atomic<int32_t> s_locks { 0 };
std::atomic<IWorkScreenManager*> s_manager { nullptr };

} // namespace

void objectCreated() { s_objects.fetch_add(1); }
void objectDestroyed() { s_objects.fetch_sub(1); }
void lock() { s_locks.fetch_add(1); }
void unlock() { s_locks.fetch_sub(1); }
bool canUnload() { return s_objects.load() == 0 && s_locks.load() == 0; }

// Relaxed: the pointer is handed over on one thread; other threads only need a whole word.
void setManager(IWorkScreenManager* manager) { s_manager.store(manager, std::memory_order_relaxed); }
IWorkScreenManager* manager() { return s_manager.load(std::memory_order_relaxed); }

} // namespace vn::mainModule
