// PanPicDisplay: shows a panoramic picture as seen from a viewing attitude. Each token at
// "panPic" replaces the shown store and redraws; each attitude at "attitude" that really changes
// the view (its negation, compared component by component; NaN and -0 count as equal) redraws;
// "testVal" is taken and ignored. Without a store the picture is black.
//
// While an attitude bench runs (Attitudes.h), the displays add their drawing time to the
// bench's, and a display that redrew for a new attitude waits, at most 5000 ms, until the
// user-interface thread has presented the picture, so that each frame of the bench is drawn and
// shown before the next one.
#pragma once

#include "components/scene3d/PictureDisplay.h"
#include "tokens/BasicTokens.h"
#include "tokens/SceneTokens.h"

#include <memory>

namespace vn {

class Flag;

class PanPicDisplay : public PictureDisplayProcessor {
    VN_OBJ(PanPicDisplay)
    VN_DATA_INPUT(panPic);
    VN_DATA_INPUT(attitude);
    VN_DATA_INPUT(testVal);
    VN_LINK(DirCubeRef, curDirCubeRef);   // the store shown; empty at creation

public:
    static constexpr int kPresentationWaitMilliseconds = 5000;

    PanPicDisplay();
    ~PanPicDisplay() override;

    void onPanPic(Ref<PanPicToken> token);
    void onAttitude(Ref<AttitudeToken> token);
    void onTestVal(Ref<IntegerToken>) {}
    // Presents, then tells a waiting bench that it did.
    void refresh() override;
    // A repaint of the pane presents the front picture again at once.
    void redraw() override;
    // Draws anew in the new size.
    void pictureResized(const Dims&) override { render(); }

private:
    // lockBackBuffer, draw, swapBuffers, then a refresh queued on the pane's thread.
    void render();

    float m_viewAttitude[3] = {0, 0, 0};
    // Shared with a waiting bench, so that its wait never outlives the flag.
    std::shared_ptr<Flag> m_presentedFlag;
    // Read by the queued refreshes, on the pane's thread: null once the display is gone.
    std::shared_ptr<PanPicDisplay*> m_self = std::make_shared<PanPicDisplay*>(this);
};

} // namespace vn
