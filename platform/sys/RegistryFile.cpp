#include "platform/sys/RegistryFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

std::mutex s_hookMutex;
std::function<bool(RegistryFile::WriteStep)> s_writeHook;

bool stepAllowed(RegistryFile::WriteStep step)
{
    std::lock_guard lock(s_hookMutex);
    return !s_writeHook || s_writeHook(step);
}

std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

RegistryFile::Stamp stampOf(const struct stat& st)
{
    RegistryFile::Stamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<int64_t>(st.st_size);
    stamp.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::string directoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folders leading to `path` (mode 0700 for new ones).
void makeParentFolders(const std::string& path)
{
    std::string folder = directoryOf(path);
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/')
            ::mkdir(folder.substr(0, i).c_str(), 0700);
    }
}

bool writeAll(int descriptor, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

RegistryFile::RegistryFile(std::string path) : m_path(std::move(path)) {}

void RegistryFile::setWriteHookForTesting(std::function<bool(WriteStep)> hook)
{
    std::lock_guard lock(s_hookMutex);
    s_writeHook = std::move(hook);
}

RegistryFile::Stamp RegistryFile::currentStamp() const
{
    struct stat st;
    if (::stat(m_path.c_str(), &st) != 0)
        return {};
    return stampOf(st);
}

RegistryFile::Stamp RegistryFile::load(RegistryTree& tree, bool lockHeld) const
{
    tree = RegistryTree();
    int descriptor = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};  // no file yet: an empty store
    struct stat st;
    std::string error;
    std::vector<uint8_t> bytes;
    Stamp stamp;
    if (::fstat(descriptor, &st) != 0) {
        error = systemError("cannot examine the file");
    } else if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > registryLimits::maxFileSize) {
        error = "larger than " + std::to_string(registryLimits::maxFileSize) + " bytes";
    } else {
        stamp = stampOf(st);
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        if (done != bytes.size())
            error = "cannot read the whole file";
    }
    ::close(descriptor);
    if (error.empty() && tree.parse(bytes.data(), bytes.size(), error))
        return stamp;

    tree = RegistryTree();
    if (lockHeld) {
        setAside(error);
        return {};
    }
    // Another process may have replaced the file meanwhile: look again under the lock.
    WriteLock lock(m_path);
    if (!lock.held()) {
        std::fprintf(stderr, "registry: %s is damaged (%s); using an empty registry\n", m_path.c_str(),
            error.c_str());
        return {};
    }
    return load(tree, true);
}

void RegistryFile::setAside(const std::string& reason) const
{
    std::string aside = m_path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string candidate = aside;
    struct stat st;
    for (int n = 1; ::lstat(candidate.c_str(), &st) == 0; ++n)
        candidate = aside + "-" + std::to_string(n);
    if (::rename(m_path.c_str(), candidate.c_str()) == 0) {
        std::fprintf(stderr, "registry: %s is damaged (%s); kept as %s, starting an empty registry\n",
            m_path.c_str(), reason.c_str(), candidate.c_str());
    } else {
        std::fprintf(stderr, "registry: %s is damaged (%s) and cannot be set aside (%s); using an empty registry\n",
            m_path.c_str(), reason.c_str(), std::strerror(errno));
    }
}

bool RegistryFile::replace(const std::vector<uint8_t>& bytes, std::string& error) const
{
    makeParentFolders(m_path);
    std::string temporary = m_path + ".tmp";
    if (!stepAllowed(WriteStep::createTemporary)) {
        error = "cannot create the temporary file";
        return false;
    }
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error = systemError("cannot create the temporary file");
        return false;
    }
    errno = 0;
    bool written = stepAllowed(WriteStep::writeTemporary) && writeAll(descriptor, bytes.data(), bytes.size())
        && ::fsync(descriptor) == 0;
    if (!written)
        error = errno ? systemError("cannot write the temporary file") : "cannot write the temporary file";
    if (::close(descriptor) != 0 && written) {
        written = false;
        error = systemError("cannot close the temporary file");
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!stepAllowed(WriteStep::renameTemporary)) {
        error = "cannot rename the temporary file";
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), m_path.c_str()) != 0) {
        error = systemError("cannot rename the temporary file");
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    int folder = ::open(directoryOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

RegistryFile::WriteLock::WriteLock(const std::string& registryPath)
{
    makeParentFolders(registryPath);
    std::string lockPath = registryPath + ".lock";
    m_descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
        return;
    while (::flock(m_descriptor, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(m_descriptor);
            m_descriptor = -1;
            return;
        }
    }
}

RegistryFile::WriteLock::~WriteLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);  // closing releases the lock
}

}  // namespace plat
