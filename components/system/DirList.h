// DirList: the names of the directory entries that match a wildcard pattern, as a text
// sequence, read again whenever the pattern or the full-path flag changes or update arrives,
// and sent on every reading (also an empty one). The pattern is resolved against the engine's
// base path at each reading; with the flag each name carries the resolved pattern's directory.
// Entries come as the search returns them, "." and ".." included; nothing is sorted or skipped.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// The longest resolved pattern whose directory part is cut for full paths (a 1000-character
// buffer with its terminator); a longer one, with the flag set, lists nothing.
inline constexpr int dirListMaxPattern = 999;

class DirList : public StdProcessor {
    VN_OBJ(DirList)
    VN_DATA_INPUT(wildCard);
    VN_DATA_INPUT(fullPath);
    VN_EV_INPUT(update);
    VN_DATA_OUTPUT(fileNames);

    DirList();
    void onWildCard(Ref<TextToken> token);
    void onFullPath(Ref<BooleanToken> token);
    void onUpdate() { refresh(); }

    void refresh();

private:
    Str m_curPattern;
    bool m_fullPath = false;
};

} // namespace vn
