// Structured storage: IStorage over a compound file held by a byte array (a file or a memory
// block). A storage opened for reading reads its streams from the file as they are read; one
// opened for writing holds its tree in memory and writes the whole file when the root storage
// is committed or released.
#pragma once

#include "platform/com/Stream.h"

#include <vector>

namespace plat {

struct IStorage : IUnknown {
    static constexpr Guid iid = makeGuid(0x0000000B, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    // Element names: at most 31 characters, none of '/', '\', ':', '!'. STG_E_FILEALREADYEXISTS
    // when the name exists and `mode` lacks STGM_CREATE.
    virtual HRESULT CreateStream(const char16_t* name, uint32_t mode, IStream** stream) = 0;
    // STG_E_FILENOTFOUND when there is no such stream.
    virtual HRESULT OpenStream(const char16_t* name, uint32_t mode, IStream** stream) = 0;
    virtual HRESULT CreateStorage(const char16_t* name, uint32_t mode, IStorage** storage) = 0;
    virtual HRESULT OpenStorage(const char16_t* name, uint32_t mode, IStorage** storage) = 0;
    virtual HRESULT DestroyElement(const char16_t* name) = 0;
    // The elements directly inside this storage, in name order.
    virtual HRESULT Elements(std::vector<StatStg>* elements) = 0;
    virtual HRESULT Commit(uint32_t flags) = 0;
    virtual HRESULT SetClass(const Guid& classId) = 0;
    virtual HRESULT Stat(StatStg* stat) = 0;
};

// A new, empty compound file on the byte array (its old content is replaced when written).
HRESULT createStorageOnLockBytes(ILockBytes* bytes, uint32_t mode, IStorage** storage);
// An existing compound file; STG_E_INVALIDHEADER when the bytes are not one,
// STG_E_DOCFILECORRUPT when they are a damaged one.
HRESULT openStorageOnLockBytes(ILockBytes* bytes, uint32_t mode, IStorage** storage);
// The same on a file named in the platform's form ("C:\dir\doc.prj", 8-bit texts, drive
// letters mapped; a host path starting with '/' is taken as it is). STG_E_PATHNOTFOUND when
// the path cannot be mapped, STG_E_FILENOTFOUND when there is no such file.
HRESULT createStorageFile(const std::string& path, uint32_t mode, IStorage** storage);
HRESULT openStorageFile(const std::string& path, uint32_t mode, IStorage** storage);

} // namespace plat
