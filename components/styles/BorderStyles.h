// The border styles: the frames of widgets and view containers, drawn from the outside inwards
// as rings of one-pixel lines (a ring: its top-left edge in one colour, then its bottom-right
// edge in another; ring n lies on the rectangle deflated by n - 1).
//   NullBorderStyle               "None"           no frame
//   FrameBorderStyle              "Frame"          `margins` rings, all in `col`
//   DlgModalFrameBorderStyle      "DlgModalFrame"  two rings of the look's shades
//   ClientEdgeBorderStyle         "ClientEdge"     three rings of the look's shades
//   OpenDlgModalFrameBorderStyle  "OpenFrame"      the dialog frame left open on the side
//                                                  `openBorder` (0 top, 1 bottom, 2 left, 3 right)
// The shaded styles read the look once per drawing; None and Frame never read it.
#pragma once

#include "core/Atom.h"
#include "tokens/StyleOptions.h"

namespace vn {

class NullBorderStyle : public IBorderStyle {
    VN_OBJ(NullBorderStyle)
    NullBorderStyle() = default;
    Str getName() const override { return Str("None"); }
    void getInnerRect(const plat::Rect& outer, plat::Rect& inner) override { inner = outer; }
    void draw(const plat::Rect&, Ref<IWidgetLook>, plat::DeviceContext&) override {}
};

class FrameBorderStyle : public IBorderStyle {
    VN_OBJ(FrameBorderStyle)
    VN_ATOM(int32_t, margins, 0);   // the frame's width: its number of rings and the inset
    VN_ATOM(Col24, col, Col24());
    FrameBorderStyle() = default;
    FrameBorderStyle(int32_t width, const Col24& color) : margins(width), col(color) {}
    Str getName() const override { return Str("Frame"); }
    // Deflated by margins (a negative width enlarges it).
    void getInnerRect(const plat::Rect& outer, plat::Rect& inner) override;
    // min(margins, the larger of half the width and half the height) rings; none for 0 or less.
    void draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc) override;
};

// Deflated by 2; ring 1 light / darkShadow, ring 2 highlight / shadow.
class DlgModalFrameBorderStyle : public IBorderStyle {
    VN_OBJ(DlgModalFrameBorderStyle)
    DlgModalFrameBorderStyle() = default;
    Str getName() const override { return Str("DlgModalFrame"); }
    void getInnerRect(const plat::Rect& outer, plat::Rect& inner) override;
    void draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc) override;
};

// Deflated by 3; ring 1 face / face, ring 2 shadow / highlight, ring 3 darkShadow / light.
class ClientEdgeBorderStyle : public IBorderStyle {
    VN_OBJ(ClientEdgeBorderStyle)
    ClientEdgeBorderStyle() = default;
    Str getName() const override { return Str("ClientEdge"); }
    void getInnerRect(const plat::Rect& outer, plat::Rect& inner) override;
    void draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc) override;
};

// Deflated by 2. Each edge is drawn by itself so that the open side takes the face colour; the
// light shade is not used. A side other than 0 to 3 gives a closed frame.
class OpenDlgModalFrameBorderStyle : public IBorderStyle {
    VN_OBJ(OpenDlgModalFrameBorderStyle)
    VN_ATOM(int32_t, openBorder, 0);
    OpenDlgModalFrameBorderStyle() = default;
    explicit OpenDlgModalFrameBorderStyle(int32_t side) : openBorder(side) {}
    Str getName() const override { return Str("OpenFrame"); }
    void getInnerRect(const plat::Rect& outer, plat::Rect& inner) override;
    void draw(const plat::Rect& rect, Ref<IWidgetLook> look, plat::DeviceContext& dc) override;
};

} // namespace vn
