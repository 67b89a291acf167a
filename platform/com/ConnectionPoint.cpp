#include "platform/com/ConnectionPoint.h"

namespace plat {

ConnectionPoint::ConnectionPoint(IConnectionPointContainer* owner, const Guid& eventInterface)
    : m_owner(owner)
    , m_eventInterface(eventInterface)
{
}

ConnectionPoint::~ConnectionPoint() = default;

HRESULT ConnectionPoint::QueryInterface(const Guid& iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IUnknown::iid || iid == IConnectionPoint::iid) {
        *object = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t ConnectionPoint::AddRef()
{
    return m_owner->AddRef();
}

uint32_t ConnectionPoint::Release()
{
    return m_owner->Release();
}

HRESULT ConnectionPoint::GetConnectionInterface(Guid* iid)
{
    if (!iid)
        return E_POINTER;
    *iid = m_eventInterface;
    return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container)
        return E_POINTER;
    m_owner->AddRef();
    *container = m_owner;
    return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, uint32_t* cookie)
{
    if (!cookie)
        return E_POINTER;
    *cookie = 0;
    if (!sink)
        return E_POINTER;
    // The event interface is a dispatch interface: either answer serves the same calls.
    InterfacePtr<IDispatch> dispatch;
    if (failed(sink->QueryInterface(m_eventInterface, dispatch.receiveVoid())) || !dispatch)
        dispatch = InterfacePtr<IDispatch>::query(sink);
    if (!dispatch)
        return CONNECT_E_CANNOTCONNECT;
    *cookie = m_nextCookie++;
    m_sinks.push_back(Sink { *cookie, std::move(dispatch) });
    return S_OK;
}

HRESULT ConnectionPoint::Unadvise(uint32_t cookie)
{
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->cookie == cookie) {
            m_sinks.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPoint::fire(DispId id, const std::vector<Variant>& arguments)
{
    // A sink may unadvise (itself or others) while it handles the event: call a snapshot.
    std::vector<InterfacePtr<IDispatch>> sinks;
    for (const Sink& sink : m_sinks)
        sinks.push_back(sink.dispatch);
    HRESULT firstFailure = S_OK;
    for (const InterfacePtr<IDispatch>& sink : sinks) {
        std::vector<Variant> reversed(arguments.rbegin(), arguments.rend());
        DispParams parameters;
        parameters.arguments = reversed.data();
        parameters.argumentCount = uint32_t(reversed.size());
        ExcepInfo exception;
        uint32_t argumentError = 0;
        HRESULT status = sink->Invoke(id, Guid {}, 0, DISPATCH_METHOD, &parameters, nullptr, &exception, &argumentError);
        if (failed(status) && succeeded(firstFailure))
            firstFailure = status;
    }
    return firstFailure;
}

HRESULT findConnectionPoint(std::initializer_list<ConnectionPoint*> points, const Guid& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    for (ConnectionPoint* candidate : points) {
        if (candidate && candidate->eventInterface() == iid) {
            candidate->AddRef();
            *point = candidate;
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

} // namespace plat
