// Events: an object with outgoing interfaces answers IConnectionPointContainer; each outgoing
// interface has an IConnectionPoint on which sinks are advised. A sink that does not answer
// the event interface itself is accepted through IDispatch (event interfaces are dispatch
// interfaces). Firing calls every connected sink in turn, synchronously; a failing sink does
// not stop the others.
#pragma once

#include "platform/com/Dispatch.h"

#include <vector>

namespace plat {

struct IConnectionPointContainer;

struct IConnectionPoint : IUnknown {
    static constexpr Guid iid = makeGuid(0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
    using Parent = IUnknown;

    virtual HRESULT GetConnectionInterface(Guid* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // CONNECT_E_CANNOTCONNECT when the sink answers neither the event interface nor IDispatch.
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    // CONNECT_E_NOCONNECTION for a cookie not given out (or already unadvised).
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
};

struct IConnectionPointContainer : IUnknown {
    static constexpr Guid iid = makeGuid(0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
    using Parent = IUnknown;

    // CONNECT_E_NOCONNECTION when the object has no such outgoing interface.
    virtual HRESULT FindConnectionPoint(const Guid& iid, IConnectionPoint** point) = 0;
};

// A connection point that is part of its owner: its references are the owner's, so it lives
// exactly as long as the object whose events it sends. The owner keeps it as a member and
// answers FindConnectionPoint with `findConnectionPoint`.
class ConnectionPoint : public IConnectionPoint {
public:
    ConnectionPoint(IConnectionPointContainer* owner, const Guid& eventInterface);
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;
    ~ConnectionPoint() override;

    HRESULT QueryInterface(const Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetConnectionInterface(Guid* iid) override;
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    const Guid& eventInterface() const { return m_eventInterface; }
    size_t connectionCount() const { return m_sinks.size(); }

    // Invokes `id` as a method on every sink with the arguments in natural order. Answers
    // S_OK, or the first failure a sink reported (the others were still called).
    HRESULT fire(DispId id, const std::vector<Variant>& arguments);

private:
    struct Sink {
        uint32_t cookie;
        InterfacePtr<IDispatch> dispatch;
    };
    IConnectionPointContainer* m_owner;
    Guid m_eventInterface;
    std::vector<Sink> m_sinks;
    uint32_t m_nextCookie = 1;
};

// The answer of FindConnectionPoint over the owner's points.
HRESULT findConnectionPoint(std::initializer_list<ConnectionPoint*> points, const Guid& iid, IConnectionPoint** point);

} // namespace plat
