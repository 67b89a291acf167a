#include "platform/com/Stream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

class FileLockBytes : public ComObject<ILockBytes> {
public:
    FileLockBytes(int descriptor, bool write)
        : m_descriptor(descriptor)
        , m_write(write)
    {
    }
    ~FileLockBytes() override { ::close(m_descriptor); }

    HRESULT ReadAt(uint64_t offset, void* buffer, uint32_t count, uint32_t* read) override
    {
        if (!buffer && count)
            return STG_E_INVALIDPOINTER;
        uint32_t done = 0;
        while (done < count) {
            ssize_t got = ::pread(m_descriptor, static_cast<uint8_t*>(buffer) + done, count - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                if (read)
                    *read = done;
                return STG_E_READFAULT;
            }
            if (got == 0)
                break;
            done += uint32_t(got);
        }
        if (read)
            *read = done;
        return S_OK;
    }

    HRESULT WriteAt(uint64_t offset, const void* buffer, uint32_t count, uint32_t* written) override
    {
        if (written)
            *written = 0;
        if (!m_write)
            return STG_E_ACCESSDENIED;
        uint32_t done = 0;
        while (done < count) {
            ssize_t put = ::pwrite(m_descriptor, static_cast<const uint8_t*>(buffer) + done, count - done, off_t(offset + done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return errno == ENOSPC ? STG_E_MEDIUMFULL : STG_E_WRITEFAULT;
            done += uint32_t(put);
        }
        if (written)
            *written = done;
        return S_OK;
    }

    HRESULT Flush() override { return ::fsync(m_descriptor) == 0 || !m_write ? S_OK : STG_E_WRITEFAULT; }

    HRESULT SetSize(uint64_t size) override
    {
        if (!m_write)
            return STG_E_ACCESSDENIED;
        return ::ftruncate(m_descriptor, off_t(size)) == 0 ? S_OK : STG_E_MEDIUMFULL;
    }

    HRESULT Stat(StatStg* stat) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        struct stat info {};
        if (::fstat(m_descriptor, &info) != 0)
            return STG_E_ACCESSDENIED;
        *stat = StatStg {};
        stat->type = STGTY_LOCKBYTES;
        stat->size = uint64_t(info.st_size);
        stat->mode = m_write ? STGM_READWRITE : STGM_READ;
        return S_OK;
    }

private:
    int m_descriptor;
    bool m_write;
};

} // namespace

InterfacePtr<ILockBytes> createLockBytesOnFile(const std::string& path, bool write, bool create, HRESULT* status)
{
    int flags = write ? O_RDWR : O_RDONLY;
    if (write && create)
        flags |= O_CREAT | O_TRUNC;
    // Without blocking: a FIFO named as a document is refused below, not waited on for a writer.
    int descriptor = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        if (status)
            *status = errno == ENOENT ? STG_E_FILENOTFOUND : errno == EACCES ? STG_E_ACCESSDENIED : STG_E_INVALIDNAME;
        return {};
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        if (status)
            *status = STG_E_FILENOTFOUND;
        return {};
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (status)
        *status = S_OK;
    return InterfacePtr<ILockBytes>::adopt(new FileLockBytes(descriptor, write));
}

} // namespace plat
