// The host's frame window "Player Window": it holds one child, the player control, which fills
// its client area, and gives the frame the project's window size once the project is opened.
#pragma once

#include "platform/com/ControlSite.h"
#include "platform/gui/FrameWindow.h"

#include <string>

namespace vn {

class CPlayerFrame : public plat::FrameWindow {
public:
    static constexpr int32_t controlId = 998;
    // The size the player reports for a project that sets none, used as well when the player
    // does not answer the size properties.
    static constexpr int32_t defaultProjectWidth = 640;
    static constexpr int32_t defaultProjectHeight = 480;
    // Where the client area's top-left goes on the screen when the project is opened.
    static constexpr int32_t clientLeft = 20;
    static constexpr int32_t clientTop = 40;

    CPlayerFrame() = default;
    // Destroys a window still open (a loop ended by a quit) through this object, so the
    // control is let go as when the frame is closed.
    ~CPlayerFrame() override;

    // An overlapped window titled "Player Window" at the platform's default place and size;
    // its creation creates the player control.
    bool createFrame();

    // Sets the control's DocumentURL to `path` (8-bit platform text), reads the project window
    // size and sizes the frame so that its client area has exactly that size. The frame keeps
    // its place: the system's, which a window manager chooses where one runs, so that a second
    // player does not open on top of the first. Answers whether the control holds the document
    // afterwards (its DocumentURL is not empty); false without a control.
    bool openProject(const std::string& path);
    // Sizes the frame for the project the control holds (or is opening), as openProject does; a
    // frame already shown keeps its place, only its size follows the project.
    void fitToProject();

    // The player control's site; null when its creation failed or after the frame's destruction.
    plat::ControlSite* control() const { return m_control.get(); }
    // What the control's creation answered.
    plat::HRESULT controlStatus() const { return m_controlStatus; }

protected:
    int32_t onCreate(const plat::CreateParams& params) override;
    void onSize(uint32_t type, int32_t width, int32_t height) override;
    void onDestroy() override;

private:
    // The property's value as a 32-bit integer; `fallback` when the control does not answer it.
    int32_t readSize(plat::DispId id, int32_t fallback) const;
    static bool holdsDocument(plat::IDispatch* player);

    plat::InterfacePtr<plat::ControlSite> m_control;
    plat::HRESULT m_controlStatus = plat::E_UNEXPECTED;
};

} // namespace vn
