#include "platform/gui/WindowObject.h"

#include "platform/gui/Application.h"
#include "platform/gui/MessageQueue.h"

#include <mutex>
#include <unordered_map>

namespace plat {

namespace {

struct HandleMap {
    std::mutex mutex;
    std::unordered_map<WindowHandle, WindowObject*> objects;
};

HandleMap& handleMap()
{
    static HandleMap* s_map = new HandleMap;
    return *s_map;
}

} // namespace

WindowObject::~WindowObject()
{
    *m_alive = false;
    if (!m_handle)
        return;
    WindowHandle window = m_handle;
    setWindowProcedure(window, m_super);
    detach();
    destroyWindow(window);
}

void WindowObject::attach(WindowHandle window)
{
    m_handle = window;
    std::lock_guard lock(handleMap().mutex);
    handleMap().objects[window] = this;
}

void WindowObject::detach()
{
    std::lock_guard lock(handleMap().mutex);
    handleMap().objects.erase(m_handle);
    m_handle = {};
}

WindowObject* WindowObject::fromHandle(WindowHandle window)
{
    std::lock_guard lock(handleMap().mutex);
    auto it = handleMap().objects.find(window);
    return it == handleMap().objects.end() ? nullptr : it->second;
}

bool WindowObject::create(CreateParams params)
{
    if (m_handle || !preCreateWindow(params))
        return false;
    if (!isWindowClassRegistered(params.className))
        return false;
    params.procedure = [this](WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
        return route(window, message, wParam, lParam);
    };
    WindowHandle made = createWindow(params);
    if (!made && m_handle)
        detach();
    return bool(made);
}

bool WindowObject::subclass(WindowHandle window)
{
    if (m_handle || !isWindow(window) || fromHandle(window))
        return false;
    attach(window);
    m_super = setWindowProcedure(window, [this](WindowHandle w, MessageId message, WParam wParam, LParam lParam) {
        return route(w, message, wParam, lParam);
    });
    return true;
}

bool WindowObject::destroy() { return m_handle && destroyWindow(m_handle); }

LResult WindowObject::send(MessageId message, WParam wParam, LParam lParam) const
{
    return sendMessage(m_handle, message, wParam, lParam);
}

bool WindowObject::post(MessageId message, WParam wParam, LParam lParam) const
{
    return postMessage(m_handle, message, wParam, lParam);
}

LResult WindowObject::callDefault(MessageId message, WParam wParam, LParam lParam)
{
    WindowHandle window = m_handle;
    if (m_super)
        return m_super(window, message, wParam, lParam);
    return defaultWindowProcedure(window, message, wParam, lParam);
}

LResult WindowObject::defaultHandling() { return callDefault(m_current.message, m_current.wParam, m_current.lParam); }

LResult WindowObject::route(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    if (!m_handle) {
        attach(window);
        m_super = classProcedureOf(window);
    }
    auto alive = m_alive;
    Current saved = m_current;
    m_current = {message, wParam, lParam};
    LResult result = windowProcedure(message, wParam, lParam);
    if (!*alive)
        return result;
    m_current = saved;
    if (message == wm::nonClientDestroy) {
        auto* app = Application::current();
        if (app && app->mainWindowHandle() == window)
            postQuitMessage(0);
        detach();
        onDetached();
    }
    return result;
}

LResult WindowObject::windowProcedure(MessageId message, WParam wParam, LParam lParam)
{
    Point at = pointFromLParam(lParam);
    uint32_t flags = uint32_t(wParam);
    uint32_t repeat = lowWord(uintptr_t(lParam));
    uint32_t keyFlags = highWord(uintptr_t(lParam));
    switch (message) {
    case wm::create:
        return onCreate(*reinterpret_cast<const CreateParams*>(lParam));
    case wm::destroy: onDestroy(); return 0;
    case wm::size: onSize(flags, lowWord(uintptr_t(lParam)), highWord(uintptr_t(lParam))); return 0;
    case wm::move: onMove(at.x, at.y); return 0;
    case wm::paint: onPaint(); return 0;
    case wm::close: onClose(); return 0;
    case wm::showWindow: onShowWindow(wParam != 0); return 0;
    case wm::enable: onEnable(wParam != 0); return 0;
    case wm::activate: onActivate(lowWord(wParam), handleFromParam(uintptr_t(lParam))); return 0;
    case wm::setFocus: onSetFocus(handleFromParam(wParam)); return 0;
    case wm::killFocus: onKillFocus(handleFromParam(wParam)); return 0;
    case wm::mouseMove: onMouseMove(flags, at); return 0;
    case wm::leftButtonDown: onLeftButtonDown(flags, at); return 0;
    case wm::leftButtonUp: onLeftButtonUp(flags, at); return 0;
    case wm::leftButtonDoubleClick: onLeftButtonDoubleClick(flags, at); return 0;
    case wm::rightButtonDown: onRightButtonDown(flags, at); return 0;
    case wm::rightButtonUp: onRightButtonUp(flags, at); return 0;
    case wm::mouseWheel: onMouseWheel(lowWord(wParam), int16_t(highWord(wParam)), at); return 0;
    case wm::captureChanged: onCaptureChanged(handleFromParam(uintptr_t(lParam))); return 0;
    case wm::setCursor:
        return onSetCursor(handleFromParam(wParam), int16_t(lowWord(uintptr_t(lParam))), highWord(uintptr_t(lParam)))
                   ? 1 : 0;
    case wm::keyDown: onKeyDown(flags, repeat, keyFlags); return 0;
    case wm::keyUp: onKeyUp(flags, repeat, keyFlags); return 0;
    case wm::character: onCharacter(flags, repeat, keyFlags); return 0;
    case wm::systemKeyDown: onSystemKeyDown(flags, repeat, keyFlags); return 0;
    case wm::timer: onTimer(wParam); return 0;
    case wm::command: {
        WindowHandle child = handleFromParam(uintptr_t(lParam));
        if (child) {
            if (auto* object = fromHandle(child); object && object != this) {
                LResult result = 0;
                if (object->onChildNotify(message, wParam, lParam, result))
                    return result;
            }
        }
        if (onCommand(wParam, lParam))
            return 0;
        return defaultHandling();
    }
    default:
        return onMessage(message, wParam, lParam);
    }
}

} // namespace plat
