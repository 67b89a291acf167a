// The window-sequence model: a snapshot of the sibling windows of one page that can take the
// keyboard focus, grouped into rows for row-ordered focus navigation. WinSeq::build lists the
// direct children of a parent in z-order (topmost first), each as a WinElt with its handle and
// its screen rectangle as read at that moment; WinRowSeq::build groups them into rows from top
// to bottom (each row seeded by the window with the highest bottom edge left, joined by the
// windows that overlap the seed's band) and sorts each row from left to right; a WinSeqCursor
// finds a window in the rows. Elements move between sequences as fresh copies, the source
// destroyed (which takes it out of its list). Nothing is refreshed after the snapshot: a new one
// is built for every navigation input. None of these objects can be made by type name.
#pragma once

#include "core/Links.h"
#include "core/Type.h"
#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"

#include <cstdint>

namespace vn {

class WinElt : public virtual Obj {
    VN_ABSTRACT_OBJ(WinElt)
public:
    // Reads the window's screen rectangle now.
    explicit WinElt(plat::WindowHandle window);
    // The same handle and rectangle; an empty reference raises ConcreteUndefinedExcep.
    explicit WinElt(const Ref<WinElt>& other);

    // Gives the window the keyboard focus; the platform's answer is ignored.
    void setFocus();

    plat::WindowHandle hwnd;
    plat::Rect rect;
};

class WinSeq : public virtual Obj {
    VN_ABSTRACT_OBJ(WinSeq)
public:
    VN_LINKS(WinElt, winRefs);

    WinSeq() = default;

    // The child windows of the parent, topmost first, less the hidden ones (visibleOnly), the
    // disabled ones (enabledOnly) and the controls of this engine whose processor cannot take
    // the focus.
    static Ref<WinSeq> build(plat::WindowHandle parent, bool visibleOnly, bool enabledOnly);

    void addWindow(plat::WindowHandle window);
    void appendCopy(const Ref<WinElt>& element);
    Ref<WinElt> first() const { return winRefs.first(); }
    Ref<WinElt> last() const { return winRefs.last(); }
    // 1-based; empty outside 1..size.
    Ref<WinElt> at(int n) const { return winRefs.at(n); }
    // The 1-based position of that very element object; -1 when it is not here.
    int indexOf(const Ref<WinElt>& element) const;
    int size() const { return winRefs.size(); }

    // The first element with the smallest left edge, bottom edge, or distance of its left edge
    // from x; keys of 0x7FFF0000 and above never count. Empty when none counts.
    Ref<WinElt> minLeft() const;
    Ref<WinElt> minBottom() const;
    Ref<WinElt> nearestLeft(int32_t x) const;
    // Moves into the row, in order, every element that overlaps the band vertically (strictly).
    void moveOverlapping(const plat::Rect& band, const Ref<WinSeq>& row);
    // Moves every element into the target, leftmost first (equal left edges keep their order).
    void moveSortedByLeft(const Ref<WinSeq>& target);
    // The first element holding that handle; empty when none.
    Ref<WinElt> findByHandle(plat::WindowHandle window) const;
};

class WinSeqCursor : public virtual Obj {
    VN_ABSTRACT_OBJ(WinSeqCursor)
public:
    VN_LINK(WinSeq, row);    // the row holding elt; empty while not placed
    VN_LINK(WinElt, elt);

    WinSeqCursor() = default;
};

class WinRowSeq : public virtual Obj {
    VN_ABSTRACT_OBJ(WinRowSeq)
public:
    VN_LINKS(WinSeq, winRows);   // top row first, each from left to right once sorted

    WinRowSeq() = default;

    // Groups the windows of the sequence into sorted rows; the sequence is emptied.
    static Ref<WinRowSeq> build(const Ref<WinSeq>& windows);
    // The same rows in a new WinRowSeq, each ordered from left to right; the given one is emptied.
    static Ref<WinRowSeq> sortRows(const Ref<WinRowSeq>& rows);

    // Puts the cursor on the element holding the handle (first row first); false, with the
    // cursor emptied, when no row holds it. An empty cursor raises ConcreteUndefinedExcep.
    bool placeCursor(plat::WindowHandle window, const Ref<WinSeqCursor>& cursor) const;
    int size() const { return winRows.size(); }
};

} // namespace vn
