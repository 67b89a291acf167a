#include "engine3d/DPicture.h"

#include "core/FatalLog.h"
#include "engine3d/EngineContext.h"
#include "engine3d/EngineText.h"
#include "engine3d/Limits.h"
#include "engine3d/Material.h"
#include "engine3d/TruePicture.h"
#include "engine3d/Universe.h"
#include "platform/sys/PathMapping.h"

#include <cstring>
#include <string>

namespace vn::e3d {

DPicture::DPicture(UniNodeList* ownerList, const DPicture* source) : UniNode(ownerList)
{
    if (source && source->m_fileName)
        setFileName(source->m_fileName.c_str());
}

DPicture::~DPicture() = default;

void DPicture::setFileName(const char* fileName)
{
    notifyAppModified();
    if (m_fileName && fileName && std::strcmp(m_fileName.c_str(), fileName) == 0)
        return;
    {
        std::lock_guard<std::mutex> guard(m_loading);
        m_fileName.assign(fileName ? fileName : "");
        picture.reset();
        loadPending = true;
    }
    notify();
}

void DPicture::getFileName(char* out) const { std::strcpy(out, m_fileName ? m_fileName.c_str() : ""); }

void DPicture::buildPath(const char* fileName, char* out)
{
    std::string path;
    if (!std::strchr(fileName, '\\')) {
        char base[1024];
        int length = theApplication()->getBasePath(base);
        path.assign(base, std::size_t(length > 0 ? length - 1 : 0));
    }
    path += fileName;
    if (path.find('.') == std::string::npos)
        path += ".BMP";
    path.resize(std::min<std::size_t>(path.size(), kMaxPathLength));
    std::memcpy(out, path.c_str(), path.size() + 1);
}

void DPicture::load()
{
    std::lock_guard<std::mutex> guard(m_loading);
    if (!loadPending)
        return;
    notifyAppModified();
    picture.reset();
    if (!m_fileName || !*m_fileName.c_str()) {
        loadPending = false;
        return;
    }
    char path[kMaxPathLength + 1];
    buildPath(m_fileName.c_str(), path);
    std::string failure;
    picture = bmpPictureFactory()->createPicture(path, &failure);
    // A picture stays loaded for this name; a failure is not tried again, so it is said once.
    loadPending = false;
    if (!picture)
        fatalLog(("Universe picture " + std::string(name ? getName() : "") + ": the file " + plat::hostPathText(path) +
                  " cannot be read, " + (failure.empty() ? std::string("it is no picture") : failure))
                     .c_str());
}

TruePicture* DPicture::pixels()
{
    if (!picture)
        load();
    return picture.get();
}

bool DPicture::isInUse()
{
    Universe* u = universe();
    if (!u)
        return false;
    for (Material* material : NodesOf<Material>(*u->materials))
        if (material->usesPicture(this))
            return true;
    return false;
}

void DPicture::refresh(int stampValue)
{
    if (Universe* u = universe())
        for (Material* material : NodesOf<Material>(*u->materials))
            if (material->usesPicture(this))
                material->notifyWith(stampValue);
}

void DPicture::replaceBy(UniNode* other)
{
    auto* replacement = dynamic_cast<DPicture*>(other);
    notifyAppModified();
    if (Universe* u = universe())
        for (Material* material : NodesOf<Material>(*u->materials))
            material->replacePicture(this, replacement);
}

DPicture* DPicture::copyInto(Universe& target)
{
    if (DPicture* same = target.findPicture(getName()))
        return same;
    DPicture* copy = target.newPicture(getName(), this);
    if (copy)
        copy->notify();
    return copy;
}

} // namespace vn::e3d
