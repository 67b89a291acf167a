// Pictures of a universe: a DPicture names a 24-bit bitmap file used as an image texture.
// It keeps only the file name until somebody needs the pixels; the first use loads the file
// (under the engine context's base folder when the name has no folder, ".BMP" appended when it
// has no extension) and keeps the picture until the name changes. A file that cannot be
// loaded is not tried again until the name is set anew; its failure writes one fatal-log line
// naming the picture, the file and why. Loads are serialised, since render
// workers may ask for the same picture at once.
#pragma once

#include "engine3d/UniNode.h"

#include <memory>
#include <mutex>

namespace vn::e3d {

class TruePicture;

class DPicture : public UniNode {
public:
    DPicture(UniNodeList* owner, const DPicture* source);
    ~DPicture() override;

    // A different name drops the pixels, marks a load as pending and notifies the users.
    void setFileName(const char* fileName);
    // The name, or "" when none.
    void getFileName(char* out) const;
    const char* fileName() const { return m_fileName.c_str(); }
    // Tries the pending load once.
    void load();
    // The pixels, loaded first when needed; null when there are none.
    TruePicture* pixels();
    // The path load would read, built from the name and the base folder.
    static void buildPath(const char* fileName, char* out);

    bool isInUse() override;
    void refresh(int stamp) override;
    void replaceBy(UniNode* other) override;
    DPicture* copyInto(Universe& target) override;

    std::unique_ptr<TruePicture> picture;
    bool loadPending = false;

private:
    OwnedText m_fileName;
    std::mutex m_loading;
};

} // namespace vn::e3d
