// Persistence: a control's state saved to and loaded from a stream (IPersistStreamInit, the
// preferred form, or IPersistStream) or a storage (IPersistStorage).
#pragma once

#include "platform/com/Storage.h"

namespace plat {

struct IPersist : IUnknown {
    static constexpr Guid iid = makeGuid(0x0000010C, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;
    virtual HRESULT GetClassID(Guid* classId) = 0;
};

struct IPersistStream : IPersist {
    static constexpr Guid iid = makeGuid(0x00000109, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IPersist;
    // S_OK when modified since the last save that cleared the flag, else S_FALSE.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
};

struct IPersistStreamInit : IPersist {
    static constexpr Guid iid = makeGuid(0x7FD52380, 0x4E07, 0x101B, 0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13);
    using Parent = IPersist;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
    // Initialises a new object: every property takes its default.
    virtual HRESULT InitNew() = 0;
};

struct IPersistStorage : IPersist {
    static constexpr Guid iid = makeGuid(0x0000010A, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IPersist;
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(IStorage* storage) = 0;
    virtual HRESULT Load(IStorage* storage) = 0;
    virtual HRESULT Save(IStorage* storage, bool sameAsLoad) = 0;
    virtual HRESULT SaveCompleted(IStorage* storage) = 0;
    virtual HRESULT HandsOffStorage() = 0;
};

} // namespace plat
