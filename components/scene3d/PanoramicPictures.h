// The processors that bring panoramic pictures into a network or keep them there:
//   PanPicReader     each file name at "fileName" (resolved against the base path) read as a
//                    panoramic tile file; the store, shared through a DirCubeRef, leaves in a
//                    PanPicTk on "val". An existing file always gives a token (around an empty
//                    store when it is no tile file of the right version, or a damaged one); a
//                    file that cannot be opened gives none, and its reason in the fatal log
//                    once: only a regular file within the format's size is read (a pipe or a
//                    device is refused, never waited for)
//   NullPanPicMaker  a new NullPanPic on "panPic" for each signal at "send"
//   PanPicHolder     the generic holder of panoramic pictures: each token at "set" on "val"
#pragma once

#include "components/generic/CouplingProcessors.h"
#include "components/generic/FileProcessors.h"

namespace vn {

class PanPicReader : public Reader {
    VN_OBJ(PanPicReader)
public:
    PanPicReader();
    Ref<Token> read(const Str& path) override;
};

class NullPanPicMaker : public StdProcessor {
    VN_OBJ(NullPanPicMaker)
    VN_EV_INPUT(send);
    VN_EV_OUTPUT(panPic);

public:
    NullPanPicMaker();
    virtual void onSend();
};

class PanPicHolder : public Holder {
    VN_OBJ(PanPicHolder)
public:
    PanPicHolder();
};

} // namespace vn
