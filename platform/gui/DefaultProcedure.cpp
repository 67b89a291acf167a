#include "platform/gui/ActivationFocus.h"
#include "platform/gui/Input.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/WindowTable.h"


namespace plat {

using namespace detail;

namespace {

// Frames that lie on the surface (those of children and of top-level windows without a
// caption): a one-pixel dark outline, the rest of a thicker frame in the face colour.
void paintFrame(WindowHandle window)
{
    Rect outer;
    FrameInsets insets;
    bool border = false;
    {
        std::lock_guard lock(table().mutex);
        auto* r = lookup(window);
        if (!r || (!r->isChild() && (r->style & ws::caption) == ws::caption))
            return;
        insets = r->insets;
        outer = Rect{0, 0, r->rect.width(), r->rect.height()};
        // Scroll bars alone make no border: the outline would fall in the client area.
        border = frameInsets(r->style & ~(ws::verticalScroll | ws::horizontalScroll), r->exStyle).left > 0;
    }
    if (!insets.left && !insets.top && !insets.right && !insets.bottom)
        return;
    WindowContext context(window, WindowContext::Area::Window);
    auto& dc = context.dc();
    Rect inner{insets.left, insets.top, outer.right - insets.right, outer.bottom - insets.bottom};
    ColorRef face = rgb(192, 192, 192);
    dc.fillSolidRect({outer.left, outer.top, outer.right, inner.top}, face);
    dc.fillSolidRect({outer.left, inner.bottom, outer.right, outer.bottom}, face);
    dc.fillSolidRect({outer.left, inner.top, inner.left, inner.bottom}, face);
    dc.fillSolidRect({inner.right, inner.top, outer.right, inner.bottom}, face);
    if (border)
        dc.frameRect(outer, Brush::solid(rgb(0, 0, 0)));
}

} // namespace

LResult defaultWindowProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    switch (message) {
    case wm::nonClientCreate:
        return 1;
    case wm::close:
        destroyWindow(window);
        return 0;
    case wm::paint: {
        PaintContext context(window);
        return 0;
    }
    case wm::nonClientPaint:
        paintFrame(window);
        return 0;
    case wm::eraseBackground: {
        std::optional<Pixel> background;
        {
            std::lock_guard lock(table().mutex);
            if (auto* r = lookup(window))
                background = r->classRecord->windowClass.background;
        }
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        if (!background || !dc)
            return 0;
        dc->fillSolidRect(dc->clipBox(), pixelToColor(*background));
        return 1;
    }
    case wm::setRedraw: {
        std::lock_guard lock(table().mutex);
        if (auto* r = lookup(window); r && r->redrawOff != (wParam == 0)) {
            r->redrawOff = wParam == 0;
            uncoverLocked(*r);
        }
        return 0;
    }
    case wm::setText:
        return setWindowText(window, lParam ? reinterpret_cast<const char*>(lParam) : "") ? 1 : 0;
    case wm::getTextLength:
        return LResult(windowText(window).size());
    case wm::getText:
        return copyTextOut(windowText(window), wParam, lParam);
    case wm::setCursor: {
        WindowHandle parent = (windowStyle(window) & ws::child) ? parentOf(window) : WindowHandle{};
        if (parent && sendMessage(parent, wm::setCursor, wParam, lParam))
            return 1;
        if (int16_t(lowWord(uintptr_t(lParam))) == ht::client) {
            const Cursor* cursor = nullptr;
            {
                std::lock_guard lock(table().mutex);
                if (auto* r = lookup(window))
                    cursor = r->classRecord->windowClass.cursor;
            }
            if (cursor)
                setCursor(cursor);
        }
        return 0;
    }
    case wm::activate:
        // A window left and made active again gives the keyboard back to the control that had it.
        if (lowWord(wParam) == wa::inactive)
            rememberFocusOf(window);
        else
            restoreFocusOf(window);
        return 0;
    case wm::mouseActivate:
        return 1;
    case wm::mouseWheel: {
        // A window that does not scroll hands the wheel on to its parent.
        WindowHandle parent = (windowStyle(window) & ws::child) ? parentOf(window) : WindowHandle{};
        return parent ? sendMessage(parent, message, wParam, lParam) : 0;
    }
    default:
        return 0;
    }
}

} // namespace plat
