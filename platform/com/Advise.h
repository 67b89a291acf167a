// Data-change and view-change notifications. A container asks a control to tell it about
// changes of its data (IDataObject::DAdvise) and of its picture (IViewObject::SetAdvise);
// both go to the container's IAdviseSink. `AdviseHolder` keeps the sinks a control accepted
// and sends them notifications.
#pragma once

#include "platform/com/Unknown.h"

#include <vector>

namespace plat {

constexpr uint32_t DVASPECT_CONTENT = 1;
constexpr uint32_t ADVF_NODATA = 1;
constexpr uint32_t TYMED_NULL = 0;

// What data a request is about: clipboard format (0: none), target device (null: none),
// aspect, page index (-1: all) and medium.
struct FormatEtc {
    uint16_t format = 0;
    void* targetDevice = nullptr;
    uint32_t aspect = DVASPECT_CONTENT;
    int32_t index = -1;
    uint32_t medium = TYMED_NULL;
};

struct StorageMedium {
    uint32_t medium = TYMED_NULL;
    void* data = nullptr;
};

struct IAdviseSink : IUnknown {
    static constexpr Guid iid = makeGuid(0x0000010F, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual void OnDataChange(const FormatEtc* format, const StorageMedium* medium) = 0;
    virtual void OnViewChange(uint32_t aspect, int32_t index) = 0;
    virtual void OnRename() = 0;
    virtual void OnSave() = 0;
    virtual void OnClose() = 0;
};

struct IDataObject : IUnknown {
    static constexpr Guid iid = makeGuid(0x0000010E, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual HRESULT GetData(const FormatEtc* format, StorageMedium* medium) = 0;
    virtual HRESULT DAdvise(const FormatEtc* format, uint32_t flags, IAdviseSink* sink, uint32_t* connection) = 0;
    virtual HRESULT DUnadvise(uint32_t connection) = 0;
};

struct IViewObject : IUnknown {
    static constexpr Guid iid = makeGuid(0x0000010D, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual HRESULT SetAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink) = 0;
    virtual HRESULT GetAdvise(uint32_t* aspects, uint32_t* flags, IAdviseSink** sink) = 0;
};

class AdviseHolder {
public:
    // IDataObject::DAdvise: keeps the sink and answers a connection number.
    HRESULT dataAdvise(const FormatEtc* format, uint32_t flags, IAdviseSink* sink, uint32_t* connection);
    HRESULT dataUnadvise(uint32_t connection);
    // IViewObject::SetAdvise: one view sink at a time; a null sink removes it.
    HRESULT setViewAdvise(uint32_t aspects, uint32_t flags, IAdviseSink* sink);
    HRESULT getViewAdvise(uint32_t* aspects, uint32_t* flags, IAdviseSink** sink) const;

    void sendDataChange();
    void sendViewChange(uint32_t aspect = DVASPECT_CONTENT);
    size_t dataSinkCount() const { return m_dataSinks.size(); }

private:
    struct DataSink {
        uint32_t connection;
        uint32_t flags;
        InterfacePtr<IAdviseSink> sink;
    };
    std::vector<DataSink> m_dataSinks;
    uint32_t m_nextConnection = 1;
    uint32_t m_viewAspects = 0;
    uint32_t m_viewFlags = 0;
    InterfacePtr<IAdviseSink> m_viewSink;
};

} // namespace plat
