// The root interface of the component layer and the helpers every object uses.
//
// An interface is a struct of pure virtual functions deriving from IUnknown (directly or
// through another interface, named by its `Parent` alias) with a static `iid`. Objects are
// reference counted: AddRef and Release count holders, the last Release deletes the object.
// `ComObject<I1, I2...>` implements the three IUnknown functions for a class that implements
// the listed interfaces, and `InterfacePtr<I>` holds one reference.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <atomic>
#include <cstddef>
#include <tuple>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace plat {

constexpr Guid makeGuid(uint32_t data1, uint16_t data2, uint16_t data3, uint8_t b0, uint8_t b1, uint8_t b2,
    uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6, uint8_t b7)
{
    return Guid { data1, data2, data3, { b0, b1, b2, b3, b4, b5, b6, b7 } };
}

struct IUnknown {
    static constexpr Guid iid = makeGuid(0x00000000, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);

    virtual HRESULT QueryInterface(const Guid& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Asks `unknown` for interface I; a null `unknown` gives E_POINTER.
template <typename I>
HRESULT queryInterface(IUnknown* unknown, I** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!unknown)
        return E_POINTER;
    return unknown->QueryInterface(I::iid, reinterpret_cast<void**>(object));
}

// One counted reference to an interface.
template <typename I>
class InterfacePtr {
public:
    InterfacePtr() = default;
    InterfacePtr(std::nullptr_t) { }
    // Takes a new reference.
    explicit InterfacePtr(I* pointer)
        : m_pointer(pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    InterfacePtr(const InterfacePtr& other)
        : InterfacePtr(other.m_pointer)
    {
    }
    InterfacePtr(InterfacePtr&& other) noexcept
        : m_pointer(std::exchange(other.m_pointer, nullptr))
    {
    }
    ~InterfacePtr() { reset(); }

    InterfacePtr& operator=(const InterfacePtr& other)
    {
        InterfacePtr copy(other);
        swap(copy);
        return *this;
    }
    InterfacePtr& operator=(InterfacePtr&& other) noexcept
    {
        InterfacePtr moved(std::move(other));
        swap(moved);
        return *this;
    }

    // Takes over a reference the caller already owns (an out parameter's result).
    static InterfacePtr adopt(I* pointer)
    {
        InterfacePtr result;
        result.m_pointer = pointer;
        return result;
    }

    // Queries `unknown` for I; empty when it does not answer it.
    template <typename Other>
    static InterfacePtr query(Other* unknown)
    {
        I* pointer = nullptr;
        if (unknown)
            unknown->QueryInterface(I::iid, reinterpret_cast<void**>(&pointer));
        return adopt(pointer);
    }

    void reset()
    {
        if (I* old = std::exchange(m_pointer, nullptr))
            old->Release();
    }
    I* detach() { return std::exchange(m_pointer, nullptr); }
    void swap(InterfacePtr& other) noexcept { std::swap(m_pointer, other.m_pointer); }

    // Releases the held reference and answers the address for an out parameter.
    I** receive()
    {
        reset();
        return &m_pointer;
    }
    void** receiveVoid() { return reinterpret_cast<void**>(receive()); }

    I* get() const { return m_pointer; }
    I* operator->() const { return m_pointer; }
    I& operator*() const { return *m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    bool operator==(const InterfacePtr& other) const { return m_pointer == other.m_pointer; }

private:
    I* m_pointer = nullptr;
};

// Makes a new object with one reference held by the returned pointer.
template <typename T, typename... Arguments>
InterfacePtr<T> makeObject(Arguments&&... arguments)
{
    return InterfacePtr<T>::adopt(new T(std::forward<Arguments>(arguments)...));
}

namespace detail {

template <typename I, typename = void>
struct HasParent : std::false_type { };
template <typename I>
struct HasParent<I, std::void_t<typename I::Parent>> : std::true_type { };

// The address of `object` as interface I or one of I's ancestors with the id `iid`.
template <typename I>
void* matchInterface(I* object, const Guid& iid)
{
    if (iid == I::iid)
        return object;
    if constexpr (HasParent<I>::value)
        return matchInterface<typename I::Parent>(static_cast<typename I::Parent*>(object), iid);
    return nullptr;
}

} // namespace detail

// Implements IUnknown for a class implementing the interfaces listed. A derived class can
// answer further interfaces (tear-offs, inner objects) by overriding `findInterface`.
// The first reference belongs to the creator: a new object starts with a count of one.
template <typename... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(const Guid& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        void* found = nullptr;
        if (iid == IUnknown::iid)
            found = static_cast<IUnknown*>(static_cast<FirstInterface*>(this));
        else
            ((found = found ? found : detail::matchInterface<Interfaces>(static_cast<Interfaces*>(this), iid)), ...);
        if (!found)
            found = findInterface(iid);
        *object = found;
        if (!found)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    uint32_t AddRef() override { return m_references.fetch_add(1, std::memory_order_relaxed) + 1; }

    uint32_t Release() override
    {
        uint32_t remaining = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    IUnknown* unknown() { return static_cast<IUnknown*>(static_cast<FirstInterface*>(this)); }

protected:
    virtual ~ComObject() = default;
    // Further interfaces answered by this object; the pointer returned is AddRef'ed by the caller.
    virtual void* findInterface(const Guid& iid) { return nullptr; }

private:
    using FirstInterface = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    std::atomic<uint32_t> m_references { 1 };
};

} // namespace plat
