// The window object: a C++ object behind a window handle. Every message of its window goes
// through windowProcedure(), one switch that unpacks the parameters once and calls a typed hook;
// a hook that is not overridden hands the message to the window class's own handling
// (defaultHandling), so an object over a native control keeps the control's behaviour.
// wm::command from a child control is first offered to the child's object (onChildNotify),
// then to onCommand. The object is detached after wm::nonClientDestroy and told so through
// onDetached(), where an object that owns itself may delete itself.
#pragma once

#include "platform/gui/Messages.h"
#include "platform/gui/Window.h"

#include <memory>

namespace plat {

class WindowObject {
public:
    WindowObject() = default;
    // Destroys the window if it still exists (without calling back into this object).
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // preCreateWindow may rewrite the parameters first. False when it refuses or the window
    // cannot be made (unknown class, bad parent, onCreate answering -1).
    bool create(CreateParams params);
    // Routes an existing window's messages through this object.
    bool subclass(WindowHandle window);
    bool destroy();

    WindowHandle handle() const { return m_handle; }
    // The object behind a handle; null when the window has none.
    static WindowObject* fromHandle(WindowHandle window);

    LResult send(MessageId message, WParam wParam = 0, LParam lParam = 0) const;
    bool post(MessageId message, WParam wParam = 0, LParam lParam = 0) const;

protected:
    virtual bool preCreateWindow(CreateParams& params) { return true; }
    virtual LResult windowProcedure(MessageId message, WParam wParam, LParam lParam);
    // The class's handling of the message being handled now.
    LResult defaultHandling();
    // The class's handling of any message.
    LResult callDefault(MessageId message, WParam wParam, LParam lParam);

    // Typed hooks, one per message, with its parameters unpacked (keys: the mk:: flags held;
    // points in client coordinates; keyFlags: the high word of the key data). A hook that is
    // not overridden hands the message to defaultHandling().
    // onCreate answering -1 refuses creation.
    virtual int32_t onCreate(const CreateParams& params) { return int32_t(defaultHandling()); }
    virtual void onDestroy() { defaultHandling(); }
    virtual void onSize(uint32_t sizeType, int32_t width, int32_t height) { defaultHandling(); }
    virtual void onMove(int32_t x, int32_t y) { defaultHandling(); }
    virtual void onPaint() { defaultHandling(); }
    virtual void onClose() { defaultHandling(); }
    virtual void onShowWindow(bool shown) { defaultHandling(); }
    virtual void onEnable(bool enabled) { defaultHandling(); }
    virtual void onActivate(uint32_t state, WindowHandle other) { defaultHandling(); }
    virtual void onSetFocus(WindowHandle previous) { defaultHandling(); }
    virtual void onKillFocus(WindowHandle next) { defaultHandling(); }
    virtual void onMouseMove(uint32_t keys, Point point) { defaultHandling(); }
    virtual void onLeftButtonDown(uint32_t keys, Point point) { defaultHandling(); }
    virtual void onLeftButtonUp(uint32_t keys, Point point) { defaultHandling(); }
    virtual void onLeftButtonDoubleClick(uint32_t keys, Point point) { defaultHandling(); }
    virtual void onRightButtonDown(uint32_t keys, Point point) { defaultHandling(); }
    virtual void onRightButtonUp(uint32_t keys, Point point) { defaultHandling(); }
    virtual void onMouseWheel(uint32_t keys, int32_t delta, Point point) { defaultHandling(); }
    virtual void onCaptureChanged(WindowHandle capturing) { defaultHandling(); }
    // Answers true when it set the cursor itself.
    virtual bool onSetCursor(WindowHandle under, int32_t hitTest, MessageId mouseMessage) { return defaultHandling() != 0; }
    virtual void onKeyDown(uint32_t key, uint32_t repeat, uint32_t keyFlags) { defaultHandling(); }
    virtual void onKeyUp(uint32_t key, uint32_t repeat, uint32_t keyFlags) { defaultHandling(); }
    virtual void onCharacter(uint32_t character, uint32_t repeat, uint32_t keyFlags) { defaultHandling(); }
    virtual void onSystemKeyDown(uint32_t key, uint32_t repeat, uint32_t keyFlags) { defaultHandling(); }
    virtual void onTimer(uintptr_t timerId) { defaultHandling(); }
    // Answers true when it handled the command.
    virtual bool onCommand(WParam wParam, LParam lParam) { return false; }
    // A child control's notification reflected to the child's object; true when handled.
    virtual bool onChildNotify(MessageId message, WParam wParam, LParam lParam, LResult& result) { return false; }
    // Every message no typed hook covers.
    virtual LResult onMessage(MessageId message, WParam wParam, LParam lParam) { return defaultHandling(); }
    // After the last message (wm::nonClientDestroy); the handle is already detached.
    virtual void onDetached() {}

private:
    struct Current {
        MessageId message = 0;
        WParam wParam = 0;
        LParam lParam = 0;
    };
    LResult route(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
    void attach(WindowHandle window);
    void detach();

    WindowHandle m_handle;
    WindowProcedure m_super;
    Current m_current;
    // Cleared by the destructor: a handler that deleted its own object must not touch it after.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace plat
