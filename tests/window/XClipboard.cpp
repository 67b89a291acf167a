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

// The property's whole value, deleted (which asks an owner that sends in pieces for the next);
// none when it cannot be read.
std::optional<std::string> takeProperty(Display* display, Window window, Atom property, Atom& type)
{
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::optional<std::string> value;
    if (XGetWindowProperty(display, window, property, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success) {
        const size_t unit = format == 32 ? sizeof(long) : format == 16 ? 2 : 1;
        value = data ? std::string(reinterpret_cast<char*>(data), count * unit) : std::string();
    }
    if (data)
        XFree(data);
    XFlush(display);
    return value;
}

} // namespace

XClipboard::XClipboard(const XServer& server, size_t pieceSize) : m_pieceSize(pieceSize)
{
    m_owner = XOpenDisplay(server.displayName().c_str());
    m_reader = XOpenDisplay(server.displayName().c_str());
    if (m_owner)
        m_ownerWindow = smallWindow(dpy(m_owner));
    if (m_reader) {
        m_readerWindow = smallWindow(dpy(m_reader));
        XSelectInput(dpy(m_reader), m_readerWindow, PropertyChangeMask);
    }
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
    const Atom incr = XInternAtom(display, "INCR", False);
    // The transfer in pieces under way: where it goes and how much went.
    Window taker = None;
    Atom takerProperty = None;
    size_t sent = 0;
    bool closed = false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!m_stop) {
        if (!XPending(display)) {
            poll(&connection, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == PropertyNotify && event.xproperty.window == taker && event.xproperty.atom == takerProperty &&
            event.xproperty.state == PropertyDelete && !closed) {
            // The last piece was taken: the next, or the empty one that ends the text.
            const size_t size = std::min(m_pieceSize, m_text.size() - sent);
            XChangeProperty(display, taker, takerProperty, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(m_text.data() + sent), int(size));
            sent += size;
            closed = size == 0;
            m_piecesSent = closed;
            XFlush(display);
            continue;
        }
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
        } else if (request.target == utf8 && m_text.size() > m_pieceSize) {
            XSelectInput(display, request.requestor, PropertyChangeMask);
            const long size = long(m_text.size());
            XChangeProperty(display, request.requestor, property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            taker = request.requestor;
            takerProperty = property;
            sent = 0;
            closed = false;
            m_piecesSent = false;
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
    m_cameInPieces = false;
    if (!m_reader)
        return std::nullopt;
    Display* display = dpy(m_reader);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    const Atom into = XInternAtom(display, "VN_TEST_PASTE", False);
    XEvent event;
    XSync(display, False);
    while (XCheckTypedWindowEvent(display, m_readerWindow, PropertyNotify, &event)) {
    }
    XConvertSelection(display, clipboard, utf8, into, m_readerWindow, CurrentTime);
    XFlush(display);
    if (!waitFor([&] { return XCheckTypedWindowEvent(display, m_readerWindow, SelectionNotify, &event) == True; }))
        return std::nullopt;
    if (event.xselection.property == None)
        return std::nullopt;
    // The owner's writing of the property before its answer is no piece.
    while (XCheckTypedWindowEvent(display, m_readerWindow, PropertyNotify, &event)) {
    }
    Atom type = None;
    std::optional<std::string> text = takeProperty(display, m_readerWindow, into, type);
    if (!text || type != incr)
        return type == utf8 || !text ? text : std::nullopt;
    // In pieces: each new value of the property is the next, until an empty one.
    m_cameInPieces = true;
    std::string whole;
    for (;;) {
        const bool came = waitFor([&] {
            while (XCheckTypedWindowEvent(display, m_readerWindow, PropertyNotify, &event))
                if (event.xproperty.atom == into && event.xproperty.state == PropertyNewValue)
                    return true;
            return false;
        });
        if (!came)
            return std::nullopt;
        std::optional<std::string> piece = takeProperty(display, m_readerWindow, into, type);
        if (!piece)
            return std::nullopt;
        if (piece->empty())
            return whole;
        whole += *piece;
    }
}

} // namespace window_test
