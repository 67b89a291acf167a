// Focus navigators: processors that move the keyboard focus between the windows of a page and
// have no outputs. MouseNavigator focuses the window under the mouse cursor on a signal, and at
// every idle pass while autoTrack is on (never on a work screen being edited). SmartNavigator
// reads the page like a form: each input builds a fresh window-sequence snapshot of the page's
// focusable windows in rows, finds the page window that holds the focus, and focuses the first,
// previous, next or last window in reading order, or the neighbour to the left, right, above
// or below; nothing wraps at the ends.
#pragma once

#include "components/widgets/navigation/WindowSequences.h"
#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

// The window itself or its ancestor whose parent is `parent`; none when it is not below it.
plat::WindowHandle childContaining(plat::WindowHandle parent, plat::WindowHandle window);

class MouseNavigator : public StdProcessor {
    VN_OBJ(MouseNavigator)
public:
    VN_EV_INPUT(setFocus);
    VN_DATA_INPUT(autoTrack);

    MouseNavigator();

    void onIdle(bool edited) override;
    bool pollsAtIdle() override { return true; }
    bool isTracking() const { return m_tracking; }

private:
    void onSetFocus();
    void onAutoTrack(Ref<BooleanToken> token);
    // Focuses the window under the cursor unless it has the focus already.
    void focusUnderCursor();

    bool m_tracking = false;
};

class SmartNavigator : public StdProcessor {
    VN_OBJ(SmartNavigator)
public:
    VN_EV_INPUT(first);
    VN_EV_INPUT(prev);
    VN_EV_INPUT(next);
    VN_EV_INPUT(last);
    VN_EV_INPUT(goUp);
    VN_EV_INPUT(goDown);
    VN_EV_INPUT(goLeft);
    VN_EV_INPUT(goRight);
    VN_LINK(WinRowSeq, winRowSeq);   // the rows of the last input
    VN_LINK(WinSeqCursor, cur);      // where the focus was at the last move

    SmartNavigator();

private:
    enum class Move { Prev, Next, Left, Right, Up, Down };

    void onFirst();
    void onPrev() { move(Move::Prev); }
    void onNext() { move(Move::Next); }
    void onLast();
    void onGoLeft() { move(Move::Left); }
    void onGoRight() { move(Move::Right); }
    void onGoUp() { move(Move::Up); }
    void onGoDown() { move(Move::Down); }

    // A new snapshot of the page in winRowSeq; false (and none kept) without a page window.
    bool rebuild();
    // Places cur on the page window holding the focus and focuses the target of the move.
    void move(Move direction);
    Ref<WinElt> targetOf(Move direction, WinSeq& row, const Ref<WinElt>& element) const;
};

} // namespace vn
