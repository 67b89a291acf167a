#include "components/widgets/navigation/WindowSequences.h"

#include "core/Collection.h"
#include "core/Exceptions.h"
#include "core/IProcessor.h"
#include "core/Vandrel.h"
#include "platform/gui/Input.h"
#include "platform/gui/Window.h"

#include <cstdlib>

namespace vn {

namespace {

// The starting best key of the selection searches; keys at or above it are never chosen.
constexpr int64_t noKey = 0x7FFF0000;

template <class Key>
Ref<WinElt> smallestBy(const Links<WinElt>& elements, Key key)
{
    int64_t best = noKey;
    WinElt* chosen = nullptr;
    for (WinElt* element : elements) {
        const int64_t value = key(*element);
        if (value < best) {
            best = value;
            chosen = element;
        }
    }
    return Ref<WinElt>(chosen);
}

// Whether a page window can be a focus target: a control of this engine only when its
// processor can take the focus; any other window always.
bool acceptsFocus(plat::WindowHandle window)
{
    Ref<IProcessorView> view = getVandrel()->findViewOfWindow(window);
    if (!view)
        return true;
    Ref<IProcessor> processor = view->getProcessor();
    return processor && processor->canTakeFocus();
}

} // namespace

// ---- WinElt -------------------------------------------------------------------------------

WinElt::WinElt(plat::WindowHandle window) : hwnd(window) { plat::windowRect(window, rect); }

WinElt::WinElt(const Ref<WinElt>& other) : hwnd(other.supplierOrThrow()->hwnd), rect(other->rect) {}

void WinElt::setFocus() { plat::setFocus(hwnd); }

// ---- WinSeq -------------------------------------------------------------------------------

Ref<WinSeq> WinSeq::build(plat::WindowHandle parent, bool visibleOnly, bool enabledOnly)
{
    Ref<WinSeq> sequence = makeObj<WinSeq>();
    for (plat::WindowHandle child = plat::firstChild(parent); child; child = plat::nextSibling(child)) {
        if (visibleOnly && !plat::isWindowVisible(child))
            continue;
        if (enabledOnly && !plat::isWindowEnabled(child))
            continue;
        if (!acceptsFocus(child))
            continue;
        sequence->addWindow(child);
    }
    return sequence;
}

void WinSeq::addWindow(plat::WindowHandle window) { winRefs.append(makeObj<WinElt>(window)); }

void WinSeq::appendCopy(const Ref<WinElt>& element) { winRefs.append(makeObj<WinElt>(element)); }

int WinSeq::indexOf(const Ref<WinElt>& element) const
{
    return element ? winRefs.indexOf(static_cast<const Obj*>(element.get())) : -1;
}

Ref<WinElt> WinSeq::minLeft() const
{
    return smallestBy(winRefs, [](const WinElt& element) { return int64_t(element.rect.left); });
}

Ref<WinElt> WinSeq::minBottom() const
{
    return smallestBy(winRefs, [](const WinElt& element) { return int64_t(element.rect.bottom); });
}

Ref<WinElt> WinSeq::nearestLeft(int32_t x) const
{
    return smallestBy(winRefs, [x](const WinElt& element) { return std::llabs(int64_t(x) - element.rect.left); });
}

void WinSeq::moveOverlapping(const plat::Rect& band, const Ref<WinSeq>& row)
{
    std::vector<Ref<WinElt>> moving;
    for (WinElt* element : winRefs)
        if (element->rect.top < band.bottom && band.top < element->rect.bottom)
            moving.emplace_back(element);
    for (Ref<WinElt>& element : moving) {
        row->appendCopy(element);
        element.destroySupplier();
    }
}

void WinSeq::moveSortedByLeft(const Ref<WinSeq>& target)
{
    while (Ref<WinElt> leftmost = minLeft()) {
        target->appendCopy(leftmost);
        leftmost.destroySupplier();
    }
}

Ref<WinElt> WinSeq::findByHandle(plat::WindowHandle window) const
{
    for (WinElt* element : winRefs)
        if (element->hwnd == window)
            return Ref<WinElt>(element);
    return Ref<WinElt>();
}

// ---- WinRowSeq ----------------------------------------------------------------------------

Ref<WinRowSeq> WinRowSeq::build(const Ref<WinSeq>& windows)
{
    WinSeq* sequence = windows.supplierOrThrow();
    Ref<WinRowSeq> rows = makeObj<WinRowSeq>();
    while (Ref<WinElt> seed = sequence->minBottom()) {
        Ref<WinSeq> row = makeObj<WinSeq>();
        rows->winRows.append(row);
        row->appendCopy(seed);
        const plat::Rect band = seed->rect;
        seed.destroySupplier();
        sequence->moveOverlapping(band, row);
    }
    return sortRows(rows);
}

Ref<WinRowSeq> WinRowSeq::sortRows(const Ref<WinRowSeq>& rows)
{
    Ref<WinRowSeq> sorted = makeObj<WinRowSeq>();
    for (WinSeq* row : rows.supplierOrThrow()->winRows) {
        Ref<WinSeq> target = makeObj<WinSeq>();
        sorted->winRows.append(target);
        row->moveSortedByLeft(target);
    }
    return sorted;
}

bool WinRowSeq::placeCursor(plat::WindowHandle window, const Ref<WinSeqCursor>& cursor) const
{
    WinSeqCursor* placed = cursor.supplierOrThrow();
    placed->row.release();
    placed->elt.release();
    for (WinSeq* row : winRows) {
        if (Ref<WinElt> found = row->findByHandle(window)) {
            placed->elt = found;
            placed->row = Ref<WinSeq>(row);
            return true;
        }
    }
    return false;
}

} // namespace vn
