#include "XClipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

namespace window_test {

namespace {

Display* dpy(void* display) { return static_cast<Display*>(display); }

Window smallWindow(Display* display)
{
    return XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
}

} // namespace

XClipboard::XClipboard(const XServer& server)
{
    m_owner = XOpenDisplay(server.displayName().c_str());
    m_reader = XOpenDisplay(server.displayName().c_str());
    if (m_owner)
        m_ownerWindow = smallWindow(dpy(m_owner));
    if (m_reader)
        m_readerWindow = smallWindow(dpy(m_reader));
}

XClipboard::~XClipboard()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_owner)
        XCloseDisplay(dpy(m_owner));
    if (m_reader)
        XCloseDisplay(dpy(m_reader));
}

bool XClipboard::own(const std::string& text)
{
    if (!m_owner || m_thread.joinable())
        return false;
    Display* display = dpy(m_owner);
    m_text = text;
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, m_ownerWindow, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, clipboard) != m_ownerWindow)
        return false;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void XClipboard::serve()
{
    Display* display = dpy(m_owner);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!m_stop) {
        if (!XPending(display)) {
            poll(&connection, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        const Atom property = request.property != None ? request.property : request.target;
        if (request.target == targets) {
            const Atom offered[] = {targets, utf8};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            reply.xselection.property = property;
        } else if (request.target == utf8) {
            XChangeProperty(display, request.requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_text.data()), int(m_text.size()));
            reply.xselection.property = property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
    }
}

std::optional<std::string> XClipboard::text() const
{
    if (!m_reader)
        return std::nullopt;
    Display* display = dpy(m_reader);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom into = XInternAtom(display, "VN_TEST_PASTE", False);
    XConvertSelection(display, clipboard, utf8, into, m_readerWindow, CurrentTime);
    XFlush(display);
    XEvent event;
    if (!waitFor([&] { return XCheckTypedWindowEvent(display, m_readerWindow, SelectionNotify, &event) == True; }))
        return std::nullopt;
    if (event.xselection.property == None)
        return std::nullopt;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::optional<std::string> text;
    if (XGetWindowProperty(display, m_readerWindow, into, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success && data && format == 8) {
        text = std::string(reinterpret_cast<char*>(data), count);
    }
    if (data)
        XFree(data);
    return text;
}

} // namespace window_test
