// The measuring line and the zooming rectangle: both draw with a white XOR pen straight on the
// view window while the button is held (a second drawing erases the first) and handle the press,
// motion and release themselves; the cursor stays visible.
#include "components/scene3d/activities/ObserverActivities.h"

#include "engine3d/EngineText.h"
#include "engine3d/render/ViewState.h"
#include "platform/gui/Paint.h"
#include "ui/GdiHelpers.h"

#include <algorithm>
#include <cmath>

namespace vn {

namespace {

const Col24 kWhite{255, 255, 255};

void xorLine(ITovekView& view, const int16_t from[2], const int16_t to[2])
{
    plat::WindowContext context(view.getWindow());
    if (context.isValid())
        drawXorLine(Point16{from[0], from[1]}, Point16{to[0], to[1]}, toColorRef(kWhite), context.dc());
}

void xorFrame(ITovekView& view, const PosDims& box, const Col24& colour)
{
    plat::WindowContext context(view.getWindow());
    if (context.isValid())
        drawXorFrame(box, toColorRef(colour), context.dc());
}

} // namespace

// --- measuring -----------------------------------------------------------------------------------

bool OrthoMeasure::beginDrag(Ref<ITovekView> viewRef, const int16_t pos[2])
{
    ITovekView& view = requireView(viewRef);
    startPoint[0] = endPoint[0] = pos[0];
    startPoint[1] = endPoint[1] = pos[1];
    xorLine(view, startPoint, endPoint);
    return true;
}

void OrthoMeasure::drag(Ref<ITovekView> viewRef, const int16_t pos[2])
{
    ITovekView& view = requireView(viewRef);
    if (pos[0] == endPoint[0] && pos[1] == endPoint[1])
        return;
    xorLine(view, startPoint, endPoint);
    xorLine(view, startPoint, pos);
    endPoint[0] = pos[0];
    endPoint[1] = pos[1];
    const float dx = float(pos[0] - startPoint[0]), dy = float(pos[1] - startPoint[1]);
    const float length = std::sqrt(dx * dx + dy * dy) / view.getViewState().scale;
    char text[64];
    e3d::formatLength(length, text, 2, true);
    view.showStatus(Str(text));
}

void OrthoMeasure::endDrag(Ref<ITovekView> viewRef, const int16_t[2], bool)
{
    ITovekView& view = requireView(viewRef);
    xorLine(view, startPoint, endPoint);
    view.showStatus(Str());
}

// --- zooming -------------------------------------------------------------------------------------

bool OrthoZoom::beginDrag(Ref<ITovekView> view, const int16_t pos[2])
{
    requireView(view);
    frameColour = kWhite;
    frameDrawn = false;
    pressPoint[0] = pos[0];
    pressPoint[1] = pos[1];
    frameBox = PosDims{-1, -1, 1, 1};
    return true;
}

void OrthoZoom::drag(Ref<ITovekView> viewRef, const int16_t pos[2])
{
    ITovekView& view = requireView(viewRef);
    PosDims box{pressPoint[0], pressPoint[1], int16_t(pos[0] - pressPoint[0] + 1), int16_t(pos[1] - pressPoint[1] + 1)};
    if (box.cx < 0) {
        box.x = int16_t(box.x + box.cx);
        box.cx = int16_t(-box.cx);
    }
    if (box.cy < 0) {
        box.y = int16_t(box.y + box.cy);
        box.cy = int16_t(-box.cy);
    }
    if (box == frameBox)
        return;
    if (frameDrawn)
        xorFrame(view, frameBox, frameColour);
    xorFrame(view, box, frameColour);
    frameBox = box;
    frameDrawn = true;
}

void OrthoZoom::endDrag(Ref<ITovekView> viewRef, const int16_t[2], bool)
{
    ITovekView& view = requireView(viewRef);
    if (!frameDrawn)
        return;
    xorFrame(view, frameBox, frameColour);
    if (frameBox.cx < kSmallestBox || frameBox.cy < kSmallestBox)
        return;
    int16_t width = 0, height = 0;
    view.getClientSize(width, height);
    const float f = std::min(float(width) / float(frameBox.cx), float(height) / float(frameBox.cy));
    const int16_t centre[2] = {int16_t(frameBox.x + frameBox.cx / 2), int16_t(frameBox.y + frameBox.cy / 2)};
    float viewPoint[2];
    view.toViewCoords(centre, viewPoint);
    orthoPanTo(view, viewPoint);
    e3d::ViewState& state = view.getViewState();
    state.setScale(state.scale * f);
}

} // namespace vn
