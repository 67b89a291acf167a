// HandleList: window handles in an order that counts (a window's children top first, the
// top-level windows, a grid cell's children). Windows mostly go in the order they were made or
// in the reverse, so a handle leaves either end of the list in constant time: the handles lie
// in a vector from an offset, a handle taken from the front moves the offset instead of every
// handle after it, and the room so freed is given back once it is half the vector. Removing a
// handle elsewhere moves the handles on its shorter side. A page torn down control by control,
// in either order, costs in step with its controls; with a plain vector each removal from the
// front moved all the handles left, which made the teardown grow with the square of them.
#pragma once

#include "platform/gui/WindowHandle.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace plat::detail {

class HandleList {
public:
    using iterator = WindowHandle*;
    using const_iterator = const WindowHandle*;

    iterator begin() { return m_handles.data() + m_first; }
    iterator end() { return m_handles.data() + m_handles.size(); }
    const_iterator begin() const { return m_handles.data() + m_first; }
    const_iterator end() const { return m_handles.data() + m_handles.size(); }
    size_t size() const { return m_handles.size() - m_first; }
    bool empty() const { return size() == 0; }
    WindowHandle& operator[](size_t at) { return m_handles[m_first + at]; }
    WindowHandle operator[](size_t at) const { return m_handles[m_first + at]; }
    WindowHandle front() const { return m_handles[m_first]; }
    WindowHandle back() const { return m_handles.back(); }

    void push_back(WindowHandle handle) { m_handles.push_back(handle); }
    // Puts the handle before `at`; in the front half it takes the room before the first handle,
    // made when there is none (half the list's size), so that windows brought to the top one
    // after the other do not each move every handle.
    iterator insert(const_iterator at, WindowHandle handle)
    {
        const size_t index = size_t(at - begin());
        if (m_first == 0 && index <= size() / 2 && size() >= roomFrom) {
            const size_t room = size() / 2;
            m_handles.insert(m_handles.begin(), room, WindowHandle{});
            m_first = room;
        }
        if (m_first > 0 && index <= size() / 2) {
            --m_first;
            std::move(begin() + 1, begin() + 1 + index, begin());
            (*this)[index] = handle;
        } else {
            m_handles.insert(m_handles.begin() + std::ptrdiff_t(m_first + index), handle);
        }
        return begin() + index;
    }
    // Takes out the handle at `at`, moving the handles on the shorter side; answers the
    // position of the handle that followed it.
    iterator erase(const_iterator at)
    {
        const size_t index = size_t(at - begin());
        if (index < size() / 2) {
            std::move_backward(begin(), begin() + index, begin() + index + 1);
            ++m_first;
            giveBackRoom();
        } else {
            m_handles.erase(m_handles.begin() + std::ptrdiff_t(m_first + index));
        }
        return begin() + index;
    }
    void clear()
    {
        m_handles.clear();
        m_first = 0;
    }
    // Takes out the handle's first occurrence, searched from both ends at once; false when the
    // list does not hold it.
    bool remove(WindowHandle handle)
    {
        size_t front = 0;
        size_t back = size();
        while (front < back) {
            if ((*this)[front] == handle) {
                erase(begin() + front);
                return true;
            }
            --back;
            if ((*this)[back] == handle) {
                erase(begin() + back);
                return true;
            }
            ++front;
        }
        return false;
    }

    std::vector<WindowHandle> toVector() const { return {begin(), end()}; }
    friend bool operator==(const HandleList& a, const HandleList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    // The room before the first handle goes back once it is half the vector (each handle moved
    // then was paid for by a removal from the front), and at once when the list is empty.
    void giveBackRoom()
    {
        if (m_first == m_handles.size())
            clear();
        else if (m_first * 2 >= m_handles.size()) {
            m_handles.erase(m_handles.begin(), m_handles.begin() + std::ptrdiff_t(m_first));
            m_first = 0;
        }
    }

    // Below this many handles a move of all of them costs less than making room.
    static constexpr size_t roomFrom = 64;

    std::vector<WindowHandle> m_handles;
    size_t m_first = 0;   // where the list starts in m_handles
};

} // namespace plat::detail
