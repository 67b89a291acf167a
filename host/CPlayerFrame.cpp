#include "host/CPlayerFrame.h"

#include "host/PlayerControlIds.h"
#include "platform/com/DispatchTable.h"
#include "platform/gui/ProgramEnd.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Window.h"
#include "platform/sys/CodePage.h"

#include <algorithm>

namespace vn {

CPlayerFrame::~CPlayerFrame()
{
    if (plat::isWindow(handle()))
        destroy();
}

bool CPlayerFrame::createFrame() { return FrameWindow::createFrame("Player Window", plat::ws::overlappedWindow); }

int32_t CPlayerFrame::onCreate(const plat::CreateParams& params)
{
    if (int32_t(defaultHandling()) == -1)
        return -1;
    // The control fills the client area; its failure is not reported here (the program
    // checks for the control before it opens the project).
    plat::Rect client;
    plat::clientRect(handle(), client);
    plat::ControlSite::Placement placement;
    placement.style = plat::ws::visible | plat::ws::border;
    placement.rect = client;
    placement.parent = handle();
    placement.id = controlId;
    m_controlStatus = plat::ControlSite::create(playerControlClassId, placement, m_control);
    if (plat::failed(m_controlStatus))
        m_control.reset();
    return 0;
}

void CPlayerFrame::onSize(uint32_t type, int32_t width, int32_t height)
{
    defaultHandling();
    if (m_control)
        m_control->setRect({ 0, 0, width, height });
}

void CPlayerFrame::onDestroy()
{
    defaultHandling();
    // The program ends with its frame: what the project's close runs (a Class_Terminate) is
    // interrupted once it lasts, as at the exit time or after a signal, and a teardown of the
    // pages that lasts is cut short (ProgramEnd.h).
    plat::programClosing();
    plat::beginProgramEnd(0);
    // The control's window goes with the frame; no state is saved.
    if (m_control) {
        m_control->destroy();
        m_control.reset();
    }
}

bool CPlayerFrame::openProject(const std::string& path)
{
    plat::InterfacePtr<plat::IDispatch> player = m_control ? m_control->dispatch() : plat::InterfacePtr<plat::IDispatch>();
    if (!player)
        return false;
    // The control opens the document itself; it reports some failures in its own message boxes
    // and says nothing of a file it cannot open.
    std::u16string url = plat::utf16FromAnsi(path);
    plat::setDispatchProperty(player.get(), playerDispatch::documentUrl, plat::Variant(std::u16string_view(url)));
    fitToProject();
    return holdsDocument(player.get());
}

void CPlayerFrame::fitToProject()
{
    // Sizes beyond the window range are cut first, so the frame's arithmetic cannot overflow.
    int32_t width = std::clamp(readSize(playerDispatch::projectWindowWidth, defaultProjectWidth), 0, plat::maxWindowSide);
    int32_t height = std::clamp(readSize(playerDispatch::projectWindowHeight, defaultProjectHeight), 0, plat::maxWindowSide);

    // The client area's top-left at (20, 40) on the screen; a window manager may still place the
    // frame by its own rules. A frame already shown (a long opening shows it at its first turn)
    // stays where it is, as the manager or the user put it: moved at the opening's end, it
    // jumped under the pointer once the page could be clicked.
    plat::Rect frame = calcWindowRect({ 0, 0, width, height }).offset(clientLeft, clientTop);
    const uint32_t keepPlace = plat::isWindowVisible(handle()) ? plat::swp::noMove : 0;
    plat::setWindowPosition(handle(), {}, frame, plat::swp::noZOrder | plat::swp::noActivate | keepPlace);
}

bool CPlayerFrame::holdsDocument(plat::IDispatch* player)
{
    // A player that could not open the document has reset itself and holds no URL.
    plat::Variant url;
    if (plat::failed(plat::getDispatchProperty(player, playerDispatch::documentUrl, url)))
        return false;
    return plat::succeeded(url.changeType(plat::VT_BSTR)) && !url.text().empty();
}

int32_t CPlayerFrame::readSize(plat::DispId id, int32_t fallback) const
{
    plat::InterfacePtr<plat::IDispatch> player = m_control ? m_control->dispatch() : plat::InterfacePtr<plat::IDispatch>();
    plat::Variant value;
    if (!player || plat::failed(plat::getDispatchProperty(player.get(), id, value)))
        return fallback;
    if (plat::failed(value.changeType(plat::VT_I4)))
        return fallback;
    return value.i4();
}

} // namespace vn
