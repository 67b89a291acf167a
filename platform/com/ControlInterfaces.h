// Hosting controls in windows: the interfaces between a container and a control.
//
// The container gives each control a site (IControlSite) before anything else; the control
// asks the site where its window goes (parent, rectangle, child id) when it is activated in
// place (IOleObject::DoVerb), and asks it to move or resize it (OnPosRectChange). The
// container moves the control through IOleInPlaceObject::SetObjectRects and closes it with
// IOleObject::Close.
#pragma once

#include "platform/com/Dispatch.h"
#include "platform/draw/Geometry.h"
#include "platform/gui/WindowHandle.h"

#include <string>

namespace plat {

constexpr int32_t OLEIVERB_PRIMARY = 0;
constexpr int32_t OLEIVERB_SHOW = -1;
constexpr int32_t OLEIVERB_HIDE = -3;
constexpr int32_t OLEIVERB_UIACTIVATE = -4;
constexpr int32_t OLEIVERB_INPLACEACTIVATE = -5;
constexpr int32_t OLEIVERB_PROPERTIES = -7;

constexpr uint32_t OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr uint32_t OLEMISC_CANTLINKINSIDE = 0x10;
constexpr uint32_t OLEMISC_INSIDEOUT = 0x80;
constexpr uint32_t OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr uint32_t OLEMISC_SETCLIENTSITEFIRST = 0x20000;

constexpr uint32_t OLECLOSE_SAVEIFDIRTY = 0;
constexpr uint32_t OLECLOSE_NOSAVE = 1;

// Sizes given to containers are in hundredths of a millimetre, at 96 pixels per inch.
constexpr int32_t pixelsToHimetric(int32_t pixels) { return int32_t((int64_t(pixels) * 2540 + 48) / 96); }
constexpr int32_t himetricToPixels(int32_t himetric) { return int32_t((int64_t(himetric) * 96 + 1270) / 2540); }

struct IControlSite : IUnknown {
    static constexpr Guid iid = makeGuid(0x3A8F2C10, 0x6B1D, 0x4E0A, 0x8C, 0x57, 0x1F, 0x9E, 0x22, 0x70, 0xB4, 0x01);
    using Parent = IUnknown;

    // Where the control's window goes: parent window, rectangle in its client coordinates, child id.
    virtual HRESULT GetWindowContext(WindowHandle* parent, Rect* position, int32_t* childId) = 0;
    // The control asks to be placed at `position` (container client coordinates); the
    // container moves it (or not) and answers.
    virtual HRESULT OnPosRectChange(const Rect& position) = 0;
    virtual HRESULT OnFocus(bool gotFocus) = 0;
    // The control's window exists (after in-place activation) or is gone.
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
};

// Answered by a site that names its controls to the people they report to (a control that
// writes a log line names itself so): the part of the container the control lies in (a page)
// and the control's own name, as Windows-1252 texts; either may be empty. A site without it
// gives no names.
struct IControlNames : IUnknown {
    static constexpr Guid iid = makeGuid(0x3A8F2C11, 0x6B1D, 0x4E0A, 0x8C, 0x57, 0x1F, 0x9E, 0x22, 0x70, 0xB4, 0x01);
    using Parent = IUnknown;

    virtual HRESULT GetNames(std::string* place, std::string* name) = 0;
};

struct IOleObject : IUnknown {
    static constexpr Guid iid = makeGuid(0x00000112, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual HRESULT SetClientSite(IControlSite* site) = 0;
    virtual HRESULT GetClientSite(IControlSite** site) = 0;
    virtual HRESULT DoVerb(int32_t verb) = 0;
    // Deactivates (the window is destroyed); with OLECLOSE_SAVEIFDIRTY nothing more happens here.
    virtual HRESULT Close(uint32_t saveOption) = 0;
    virtual HRESULT GetMiscStatus(uint32_t* status) = 0;
    // The control's size in hundredths of a millimetre.
    virtual HRESULT SetExtent(const Size& himetric) = 0;
    virtual HRESULT GetExtent(Size* himetric) = 0;
};

struct IOleInPlaceObject : IUnknown {
    static constexpr Guid iid = makeGuid(0x00000113, 0x0000, 0x0000, 0xC0, 0, 0, 0, 0, 0, 0, 0x46);
    using Parent = IUnknown;

    virtual HRESULT GetWindow(WindowHandle* window) = 0;
    virtual HRESULT InPlaceDeactivate() = 0;
    // Moves the window to `position` (parent client coordinates).
    virtual HRESULT SetObjectRects(const Rect& position, const Rect& clip) = 0;
};

struct IOleControl : IUnknown {
    static constexpr Guid iid = makeGuid(0xB196B288, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
    using Parent = IUnknown;

    virtual HRESULT OnAmbientPropertyChange(DispId id) = 0;
    // While frozen (a count) the control holds its events back: they are dropped.
    virtual HRESULT FreezeEvents(bool freeze) = 0;
};

} // namespace plat
