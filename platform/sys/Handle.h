#pragma once
// Handles of kernel objects (events, semaphores, threads).
//
// Every kernel object lives in the process's handle table and is reached through a Handle. A
// handle keeps its object alive until closeHandle; two handles may refer to one object (a named
// event opened twice). Calls on a null, closed or unknown handle fail; they never crash.
#include <cstdint>

namespace plat {

struct Handle {
    uint32_t value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(Handle, Handle) = default;
};

// Releases the handle; the object goes when its last handle is closed and no thread waits on
// it. False for a null, closed or unknown handle.
bool closeHandle(Handle handle);

// Whether the handle currently refers to an object.
bool isValidHandle(Handle handle);

// Owns one handle and closes it when destroyed; the base of the object classes below.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(Handle handle) : m_handle(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(other.release()) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept;
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { close(); }

    Handle handle() const { return m_handle; }
    explicit operator bool() const { return static_cast<bool>(m_handle); }
    // Gives the handle up without closing it.
    Handle release();
    // Closes the handle held and holds the given one.
    void assign(Handle handle);
    void close() { assign({}); }

private:
    Handle m_handle;
};

} // namespace plat
