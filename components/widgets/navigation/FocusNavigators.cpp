#include "components/widgets/navigation/FocusNavigators.h"

#include "platform/gui/Input.h"
#include "platform/gui/Window.h"

namespace vn {

plat::WindowHandle childContaining(plat::WindowHandle parent, plat::WindowHandle window)
{
    for (plat::WindowHandle walk = window; walk; walk = plat::parentOf(walk))
        if (plat::parentOf(walk) == parent)
            return walk;
    return plat::WindowHandle();
}

// ---- MouseNavigator -----------------------------------------------------------------------

MouseNavigator::MouseNavigator()
{
    declareInput<&MouseNavigator::onSetFocus>(setFocus, "StatelessToken");
    declareInput<&MouseNavigator::onAutoTrack>(autoTrack, "BooleanToken");
}

void MouseNavigator::onSetFocus() { focusUnderCursor(); }

void MouseNavigator::onAutoTrack(Ref<BooleanToken> token) { m_tracking = token->getValue(); }

void MouseNavigator::onIdle(bool edited)
{
    if (m_tracking && !edited)
        focusUnderCursor();
}

void MouseNavigator::focusUnderCursor()
{
    plat::WindowHandle under = plat::windowFromPoint(plat::cursorPosition());
    if (!under || under == plat::focusWindow())
        return;
    // The platform refuses windows of other threads; its answer is not needed.
    plat::setFocus(under);
}

// ---- SmartNavigator -----------------------------------------------------------------------

SmartNavigator::SmartNavigator()
{
    declareInput<&SmartNavigator::onFirst>(first, "StatelessToken");
    declareInput<&SmartNavigator::onPrev>(prev, "StatelessToken");
    declareInput<&SmartNavigator::onNext>(next, "StatelessToken");
    declareInput<&SmartNavigator::onLast>(last, "StatelessToken");
    declareInput<&SmartNavigator::onGoLeft>(goLeft, "StatelessToken");
    declareInput<&SmartNavigator::onGoRight>(goRight, "StatelessToken");
    declareInput<&SmartNavigator::onGoUp>(goUp, "StatelessToken");
    declareInput<&SmartNavigator::onGoDown>(goDown, "StatelessToken");
    cur = makeObj<WinSeqCursor>();
}

bool SmartNavigator::rebuild()
{
    plat::WindowHandle page = getParentWindow();
    if (!page) {
        winRowSeq.release();   // no window made yet: no page to list
        return false;
    }
    winRowSeq = WinRowSeq::build(WinSeq::build(page, true, true));
    return true;
}

void SmartNavigator::onFirst()
{
    if (!rebuild())
        return;
    if (Ref<WinSeq> row = winRowSeq->winRows.first())
        if (Ref<WinElt> element = row->first())
            element->setFocus();
}

void SmartNavigator::onLast()
{
    if (!rebuild())
        return;
    if (Ref<WinSeq> row = winRowSeq->winRows.last())
        if (Ref<WinElt> element = row->last())
            element->setFocus();
}

void SmartNavigator::move(Move direction)
{
    if (!rebuild())
        return;
    plat::WindowHandle focus = plat::focusWindow();
    if (!focus)
        return;
    plat::WindowHandle pageWindow = childContaining(getParentWindow(), focus);
    if (!pageWindow)
        return;   // the focus is outside the page
    if (!winRowSeq->placeCursor(pageWindow, Ref<WinSeqCursor>(cur.get())))
        return;
    Ref<WinSeq> row(cur->row.get());
    Ref<WinElt> element(cur->elt.get());
    if (Ref<WinElt> target = targetOf(direction, *row, element))
        target->setFocus();
}

Ref<WinElt> SmartNavigator::targetOf(Move direction, WinSeq& row, const Ref<WinElt>& element) const
{
    const WinRowSeq& rows = *winRowSeq;
    const int rowIndex = rows.winRows.indexOf(static_cast<const Obj*>(&row));
    const int index = row.indexOf(element);
    auto neighbourRow = [&](int offset) { return rows.winRows.at(rowIndex + offset); };
    switch (direction) {
    case Move::Prev:
        if (row.first().get() == element.get()) {
            Ref<WinSeq> above = neighbourRow(-1);
            return above ? above->last() : Ref<WinElt>();
        }
        return row.at(index - 1);
    case Move::Next:
        if (row.last().get() == element.get()) {
            Ref<WinSeq> below = neighbourRow(1);
            return below ? below->first() : Ref<WinElt>();
        }
        return row.at(index + 1);
    case Move::Left:
        return row.at(index - 1);
    case Move::Right:
        return row.at(index + 1);
    case Move::Up:
    case Move::Down: {
        Ref<WinSeq> other = neighbourRow(direction == Move::Up ? -1 : 1);
        return other ? other->nearestLeft(element->rect.left) : Ref<WinElt>();
    }
    }
    return Ref<WinElt>();
}

} // namespace vn
