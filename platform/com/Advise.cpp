#include "platform/com/Advise.h"

namespace plat {

HRESULT AdviseHolder::dataAdvise(const FormatEtc*, uint32_t flags, IAdviseSink* sink, uint32_t* connection)
{
    if (!connection)
        return E_POINTER;
    *connection = 0;
    if (!sink)
        return E_INVALIDARG;
    *connection = m_nextConnection++;
    m_dataSinks.push_back(DataSink { *connection, flags, InterfacePtr<IAdviseSink>(sink) });
    return S_OK;
}

HRESULT AdviseHolder::dataUnadvise(uint32_t connection)
{
    for (auto it = m_dataSinks.begin(); it != m_dataSinks.end(); ++it) {
        if (it->connection == connection) {
            m_dataSinks.erase(it);
            return S_OK;
        }
    }
    return OLE_E_NOCONNECTION;
}

HRESULT AdviseHolder::setViewAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink)
{
    m_viewAspects = aspects;
    m_viewFlags = flags;
    m_viewSink = InterfacePtr<IAdviseSink>(sink);
    return S_OK;
}

HRESULT AdviseHolder::getViewAdvise(uint32_t* aspects, uint32_t* flags, IAdviseSink** sink) const
{
    if (aspects)
        *aspects = m_viewAspects;
    if (flags)
        *flags = m_viewFlags;
    if (sink) {
        *sink = m_viewSink.get();
        if (*sink)
            (*sink)->AddRef();
    }
    return S_OK;
}

void AdviseHolder::sendDataChange()
{
    std::vector<InterfacePtr<IAdviseSink>> sinks;
    for (const DataSink& entry : m_dataSinks)
        sinks.push_back(entry.sink);
    FormatEtc format;
    StorageMedium medium;
    for (const auto& sink : sinks)
        sink->OnDataChange(&format, &medium);
}

void AdviseHolder::sendViewChange(uint32_t aspect)
{
    if (InterfacePtr<IAdviseSink> sink = m_viewSink; sink && (m_viewAspects & aspect))
        sink->OnViewChange(aspect, -1);
}

} // namespace plat
