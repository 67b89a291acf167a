// PanPicDisplay: shows a panoramic picture as seen from a viewing attitude. Each token at
// "panPic" replaces the shown store and redraws; each attitude at "attitude" that really changes
// the view (its negation, compared component by component; NaN and -0 count as equal) redraws;
// "testVal" is taken and ignored. Without a store the picture is black.
//
// While an attitude bench runs (Attitudes.h), the displays add their drawing time to the
// bench's, and a display that redrew for a new attitude owes the bench that picture's
// presentation, which it pays once it has presented: the bench's worker waits for that, at most
// 5000 ms, before its next frame, so each frame is drawn and shown before the next one. The
// display never waits itself: its handlers and its presentations run on the user-interface
// thread, and a wait there would wait for its own presentation.
#pragma once

#include "components/scene3d/Attitudes.h"
#include "components/scene3d/PictureDisplay.h"
#include "tokens/BasicTokens.h"
#include "tokens/SceneTokens.h"

#include <memory>

namespace vn {

class PanPicDisplay : public PictureDisplayProcessor {
    VN_OBJ(PanPicDisplay)
    VN_DATA_INPUT(panPic);
    VN_DATA_INPUT(attitude);
    VN_DATA_INPUT(testVal);
    VN_LINK(DirCubeRef, curDirCubeRef);   // the store shown; empty at creation

public:
    PanPicDisplay();
    ~PanPicDisplay() override;

    void onPanPic(Ref<PanPicToken> token);
    void onAttitude(Ref<AttitudeToken> token);
    void onTestVal(Ref<IntegerToken>) {}
    // Presents, then pays the bench the presentations owed.
    void refresh() override;
    // A repaint of the pane presents the front picture again at once.
    void redraw() override;
    // Draws anew in the new size.
    void pictureResized(const Dims&) override { render(); }

private:
    // lockBackBuffer, draw, swapBuffers, then a refresh queued on the pane's thread; whether that
    // refresh was queued.
    bool render();

    float m_viewAttitude[3] = {0, 0, 0};
    BenchTiming::Debt m_owed;   // on the user-interface thread
    // Read by the queued refreshes, on the pane's thread: null once the display is gone.
    std::shared_ptr<PanPicDisplay*> m_self = std::make_shared<PanPicDisplay*>(this);
};

} // namespace vn
