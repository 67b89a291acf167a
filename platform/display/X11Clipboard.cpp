#include "platform/display/X11Clipboard.h"

#ifdef VN_WITH_X11
#include "platform/display/X11ServingThread.h"
#include "platform/sys/CodePage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// How long the owner of the selection may take to answer a request or to send the next piece
// of a text; and how long a program that takes a text of ours in pieces may take to ask for the
// next one before the transfer is given up.
constexpr auto kOwnerPatience = std::chrono::seconds(2);
constexpr auto kTakerPatience = std::chrono::seconds(5);
// The largest piece we send at once, whatever the server would take: the size other programs
// commonly expect.
constexpr size_t kLargestChunk = 262144;

// Latin-1 (the selection's STRING) from UTF-8, '?' for a character it lacks; and back.
std::string latin1FromUtf8(std::string_view utf8)
{
    std::string out;
    for (char32_t c : codePointsFromUtf8(utf8))
        out += c < 0x100 ? char(c) : '?';
    return out;
}

std::string utf8FromLatin1(std::string_view latin1)
{
    std::string out;
    for (char c : latin1)
        appendUtf8(out, char32_t(uint8_t(c)));
    return out;
}

} // namespace

struct X11Clipboard::Connection {
    ::Display* display = nullptr;
    Window window = 0; // ours: owns the selection, takes what others send
    size_t chunk = 0;

    Atom clipboard = 0, targets = 0, utf8 = 0, textTarget = 0, incr = 0, into = 0;

    std::mutex mutex;
    std::condition_variable answered;
    bool stop = false;
    // What the program copied (none: the program emptied the clipboard); the selection is ours
    // while `owned`.
    std::optional<std::string> copied;
    bool owned = false;
    bool ownPending = false; // the thread is to take the selection
    std::condition_variable taken; // it did

    // One question to the selection's owner at a time, asked by the thread.
    enum class Question { Nothing, Text, HasText };
    Question question = Question::Nothing;
    uint64_t asked = 0, done = 0; // questions asked and answered so far
    std::optional<std::string> answer;
    bool hasTextAnswer = false;

    // The thread's own state of the question under way.
    enum class Step { Idle, AwaitNotify, AwaitChunk };
    Step step = Step::Idle;
    Atom target = 0;
    std::string gathered;
    Clock::time_point deadline;

    // Texts that other programs take from us in pieces.
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        std::string data;
        size_t sent = 0;
        bool finished = false; // the closing empty piece went
        Clock::time_point deadline;
    };
    std::deque<Transfer> transfers;

    // Last: it goes first, before what its passes use.
    X11ServingThread serving;

    ~Connection()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        answered.notify_all();
        serving.stop();
    }

    void poke() { serving.wake(); }

    // Has the thread ask the selection's owner, and waits for the answer; false when none came
    // (the program ends, or the connection broke). One question at a time: a caller on another
    // thread waits for the one under way first.
    bool ask(std::unique_lock<std::mutex>& lock, Question what)
    {
        const auto waitUntil = [&](auto done) {
            while (!done()) {
                if (stop || (answered.wait_for(lock, std::chrono::seconds(1)) == std::cv_status::timeout &&
                             serving.hasEnded() && !done()))
                    return false;
            }
            return true;
        };
        if (!waitUntil([&] { return question == Question::Nothing; }))
            return false;
        question = what;
        const uint64_t mine = ++asked;
        poke();
        return waitUntil([&] { return done >= mine; });
    }

    // Waits (a moment at most) until the thread took the selection: from then on other
    // programs that ask get the program's copy.
    void takeSelection()
    {
        poke();
        std::unique_lock lock(mutex);
        taken.wait_for(lock, kOwnerPatience, [&] { return !ownPending || stop; });
    }

    // One pass of the serving thread; answers how long it may sleep.
    int pass();
    void handle(XEvent& event);
    void serve(const XSelectionRequestEvent& request);
    void sendNextPiece(Transfer& transfer);
    void startQuestion();
    void askFor(Atom wanted);
    void finishQuestion(std::optional<std::string> text, bool hasText);
    void takeNotify(const XSelectionEvent& notify);
    void takePiece();
    // The whole property as bytes (and its type and format); false when it cannot be read.
    bool readProperty(std::string& bytes, Atom& type, int& format);
};

std::unique_ptr<X11Clipboard> X11Clipboard::open()
{
    auto connection = std::make_unique<Connection>();
    // A program that asked for a piece of our text may have gone meanwhile: what we then send
    // to its window fails, harmlessly.
    if (!connection->serving.open())
        return nullptr;
    ::Display* display = connection->display = static_cast<::Display*>(connection->serving.display());
    connection->window = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display, connection->window, PropertyChangeMask);
    connection->clipboard = XInternAtom(display, "CLIPBOARD", False);
    connection->targets = XInternAtom(display, "TARGETS", False);
    connection->utf8 = XInternAtom(display, "UTF8_STRING", False);
    connection->textTarget = XInternAtom(display, "TEXT", False);
    connection->incr = XInternAtom(display, "INCR", False);
    connection->into = XInternAtom(display, "VN_CLIPBOARD", False);
    // A property change is a request with a header; what is left of the server's request size
    // for the data, in bytes (the size in 4-byte units, without the big-requests extension that
    // not every program counts on).
    const size_t request = size_t(XMaxRequestSize(display)) * 4;
    connection->chunk = std::min(kLargestChunk, request > 1024 ? request - 100 : request / 2);
    XFlush(display);
    Connection* running = connection.get();
    connection->serving.start([running] { return running->pass(); });
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(connection)));
}

X11Clipboard::X11Clipboard(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11Clipboard::~X11Clipboard() = default;

size_t X11Clipboard::chunkSize() const { return m_connection->chunk; }

void X11Clipboard::setText(const std::string& utf8)
{
    Connection& c = *m_connection;
    {
        std::lock_guard lock(c.mutex);
        c.copied = utf8;
        c.owned = true;
        c.ownPending = true;
    }
    c.takeSelection();
}

void X11Clipboard::empty()
{
    Connection& c = *m_connection;
    {
        std::lock_guard lock(c.mutex);
        // Ours, with nothing on it: another program's text is gone from it too.
        c.copied.reset();
        c.owned = true;
        c.ownPending = true;
    }
    c.takeSelection();
}

// Both ask the thread even while the selection is ours: another program may have taken it a
// moment ago, its notice not read yet, and then the program's own copy is no more what a paste
// gives. Only with the thread gone is the program's word the last one.
std::optional<std::string> X11Clipboard::text()
{
    Connection& c = *m_connection;
    std::unique_lock lock(c.mutex);
    if (!c.ask(lock, Connection::Question::Text))
        return c.owned ? c.copied : std::nullopt;
    return c.answer;
}

bool X11Clipboard::hasText()
{
    Connection& c = *m_connection;
    std::unique_lock lock(c.mutex);
    if (!c.ask(lock, Connection::Question::HasText))
        return c.owned && c.copied.has_value();
    return c.hasTextAnswer;
}

int X11Clipboard::Connection::pass()
{
    bool own = false, ask = false;
    {
        std::lock_guard lock(mutex);
        own = ownPending;
        ask = question != Question::Nothing && step == Step::Idle && done < asked;
    }
    if (own) {
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        XSync(display, False);
        {
            std::lock_guard lock(mutex);
            ownPending = false;
        }
        taken.notify_all();
    }
    if (ask)
        startQuestion();
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        handle(event);
    }
    const Clock::time_point now = Clock::now();
    if (step != Step::Idle && now > deadline)
        finishQuestion(std::nullopt, false);
    std::erase_if(transfers, [&](const Transfer& transfer) { return now > transfer.deadline; });
    // Waiting on someone: a look at the time now and then.
    return step != Step::Idle || !transfers.empty() ? 50 : -1;
}

void X11Clipboard::Connection::handle(XEvent& event)
{
    switch (event.type) {
    case SelectionRequest:
        serve(event.xselectionrequest);
        break;
    case SelectionClear:
        if (event.xselectionclear.selection == clipboard) {
            std::lock_guard lock(mutex);
            // Another program copied: the clipboard is its now.
            if (!ownPending) {
                owned = false;
                copied.reset();
            }
        }
        break;
    case SelectionNotify:
        if (event.xselection.requestor == window && step == Step::AwaitNotify)
            takeNotify(event.xselection);
        break;
    case PropertyNotify: {
        const XPropertyEvent& change = event.xproperty;
        if (change.window == window) {
            if (change.atom == into && change.state == PropertyNewValue && step == Step::AwaitChunk)
                takePiece();
            break;
        }
        if (change.state != PropertyDelete)
            break;
        for (auto it = transfers.begin(); it != transfers.end(); ++it) {
            if (it->requestor != change.window || it->property != change.atom)
                continue;
            sendNextPiece(*it);
            if (it->finished) {
                const Window requestor = it->requestor;
                transfers.erase(it);
                // Its window's changes are of no more interest once no transfer goes there.
                if (std::none_of(transfers.begin(), transfers.end(),
                                 [&](const Transfer& other) { return other.requestor == requestor; }))
                    XSelectInput(display, requestor, NoEventMask);
            }
            break;
        }
        break;
    }
    default:
        break;
    }
}

void X11Clipboard::Connection::serve(const XSelectionRequestEvent& request)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    // An old program names no property: the target's name serves.
    const Atom property = request.property != None ? request.property : request.target;

    std::string data;
    bool have = false;
    {
        std::lock_guard lock(mutex);
        have = owned && copied && request.selection == clipboard && request.owner == window;
        if (have)
            data = *copied;
    }
    if (have && request.target == targets) {
        const Atom offered[] = {targets, utf8, textTarget, XA_STRING};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), int(std::size(offered)));
        reply.xselection.property = property;
    } else if (have && (request.target == utf8 || request.target == textTarget || request.target == XA_STRING)) {
        const Atom type = request.target == XA_STRING ? XA_STRING : utf8;
        if (type == XA_STRING)
            data = latin1FromUtf8(data);
        if (data.size() > chunk) {
            // In pieces: the size first (a lower bound, as the conventions have it), then a piece
            // each time the taker deletes the last one, and an empty piece at the end.
            XSelectInput(display, request.requestor, PropertyChangeMask);
            const long size = long(data.size());
            XChangeProperty(display, request.requestor, property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            // A taker asking again on the same property starts over.
            std::erase_if(transfers, [&](const Transfer& transfer) {
                return transfer.requestor == request.requestor && transfer.property == property;
            });
            transfers.push_back({request.requestor, property, type, std::move(data), 0, false,
                                 Clock::now() + kTakerPatience});
        } else {
            XChangeProperty(display, request.requestor, property, type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
        }
        reply.xselection.property = property;
    }
    // MULTIPLE and other targets are refused.
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

void X11Clipboard::Connection::sendNextPiece(Transfer& transfer)
{
    const size_t size = std::min(chunk, transfer.data.size() - transfer.sent);
    XChangeProperty(display, transfer.requestor, transfer.property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.data.data() + transfer.sent), int(size));
    transfer.sent += size;
    transfer.finished = size == 0;
    transfer.deadline = Clock::now() + kTakerPatience;
    XFlush(display);
}

void X11Clipboard::Connection::startQuestion()
{
    gathered.clear();
    Question asking;
    {
        std::lock_guard lock(mutex);
        asking = question;
    }
    const Window owner = XGetSelectionOwner(display, clipboard);
    if (owner == window) {
        std::optional<std::string> ours;
        {
            std::lock_guard lock(mutex);
            ours = copied;
        }
        const bool hasText = ours.has_value();
        finishQuestion(asking == Question::Text ? std::move(ours) : std::nullopt, hasText);
        return;
    }
    {
        // The server's word: another program took the selection, whatever its notice still on
        // the way will say.
        std::lock_guard lock(mutex);
        if (!ownPending) {
            owned = false;
            copied.reset();
        }
    }
    if (owner == None) {
        finishQuestion(std::nullopt, false);
        return;
    }
    askFor(asking == Question::HasText ? targets : utf8);
}

void X11Clipboard::Connection::askFor(Atom wanted)
{
    target = wanted;
    XDeleteProperty(display, window, into);
    XConvertSelection(display, clipboard, wanted, into, window, CurrentTime);
    XFlush(display);
    step = Step::AwaitNotify;
    deadline = Clock::now() + kOwnerPatience;
}

void X11Clipboard::Connection::finishQuestion(std::optional<std::string> text, bool hasText)
{
    step = Step::Idle;
    gathered.clear();
    gathered.shrink_to_fit();
    {
        std::lock_guard lock(mutex);
        answer = std::move(text);
        hasTextAnswer = hasText;
        done = asked;
        question = Question::Nothing;
    }
    answered.notify_all();
}

bool X11Clipboard::Connection::readProperty(std::string& bytes, Atom& type, int& format)
{
    bytes.clear();
    long offset = 0; // in 4-byte units
    for (;;) {
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, into, offset, 1 << 22, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success) {
            return false;
        }
        const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
        if (data)
            bytes.append(reinterpret_cast<const char*>(data), count * unit);
        if (data)
            XFree(data);
        if (after == 0 || count == 0)
            break;
        offset += long(count * size_t(format) / 32);
    }
    // Taking it away tells an owner that sends in pieces to send the next.
    XDeleteProperty(display, window, into);
    XFlush(display);
    return true;
}

void X11Clipboard::Connection::takeNotify(const XSelectionEvent& notify)
{
    if (notify.selection != clipboard || notify.target != target)
        return;
    if (notify.property == None) {
        // An owner that has no UTF-8 may still have Latin-1.
        if (target == utf8)
            askFor(XA_STRING);
        else
            finishQuestion(std::nullopt, false);
        return;
    }
    std::string bytes;
    Atom type = None;
    int format = 0;
    if (!readProperty(bytes, type, format))
        return finishQuestion(std::nullopt, false);
    if (target == targets) {
        bool offersText = false;
        const size_t count = format == 32 ? bytes.size() / sizeof(long) : 0;
        for (size_t i = 0; i < count; ++i) {
            long atom;
            std::memcpy(&atom, bytes.data() + i * sizeof(long), sizeof atom);
            offersText = offersText || Atom(atom) == utf8 || Atom(atom) == XA_STRING || Atom(atom) == textTarget;
        }
        finishQuestion(std::nullopt, offersText);
        return;
    }
    if (type == incr) {
        // The text comes in pieces, each as a new value of the property.
        step = Step::AwaitChunk;
        deadline = Clock::now() + kOwnerPatience;
        return;
    }
    finishQuestion(target == XA_STRING ? utf8FromLatin1(bytes) : bytes, true);
}

void X11Clipboard::Connection::takePiece()
{
    std::string bytes;
    Atom type = None;
    int format = 0;
    if (!readProperty(bytes, type, format))
        return finishQuestion(std::nullopt, false);
    if (bytes.empty()) {
        std::string whole = std::move(gathered);
        finishQuestion(target == XA_STRING ? utf8FromLatin1(whole) : whole, true);
        return;
    }
    gathered += bytes;
    deadline = Clock::now() + kOwnerPatience;
}

} // namespace plat

#else
namespace plat {

struct X11Clipboard::Connection {};

std::unique_ptr<X11Clipboard> X11Clipboard::open() { return nullptr; }
X11Clipboard::X11Clipboard(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}
X11Clipboard::~X11Clipboard() = default;
size_t X11Clipboard::chunkSize() const { return 0; }
void X11Clipboard::setText(const std::string&) {}
void X11Clipboard::empty() {}
std::optional<std::string> X11Clipboard::text() { return std::nullopt; }
bool X11Clipboard::hasText() { return false; }

} // namespace plat
#endif
