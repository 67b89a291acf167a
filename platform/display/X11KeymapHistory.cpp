#include "platform/display/X11KeymapHistory.h"

#ifdef VN_WITH_X11
#include "platform/display/X11KeyRecording.h"
#include "platform/display/X11ServingThread.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#endif

namespace plat {

#ifdef VN_WITH_X11
namespace {

// Changes kept one by one; older ones are folded into the map they left. A press is read long
// after fewer changes than this.
constexpr size_t kChangesKept = 256;
// How long a reader waits for the notices of the moment.
constexpr auto kCatchUpPatience = std::chrono::milliseconds(250);

// Whether server time `a` is at or before `b` (the server's clock wraps every 49 days).
bool notAfter(unsigned long a, unsigned long b) { return int32_t(uint32_t(b) - uint32_t(a)) >= 0; }

} // namespace

struct X11KeymapHistory::Follower {
    ::Display* display = nullptr;
    int xkbEvents = 0;
    // The core keyboard's device: the server reports a change once for it and once more for
    // each keyboard device behind it, a moment later; the first report is the one to answer
    // at once.
    unsigned int coreKeyboard = XkbUseCoreKbd;

    mutable std::mutex mutex;
    mutable std::condition_variable caughtUp;
    mutable uint64_t syncsAsked = 0;
    uint64_t syncsDone = 0;

    // One change: the symbols of keys first .. first + count - 1 from `time` on.
    struct Change {
        unsigned long time;
        int first;
        int count;
        int perKey;
        std::vector<KeySym> symbols;
    };
    int minKey = 8, maxKey = 255;
    // The symbols before the oldest change kept, one list per key code from minKey; then the
    // changes, in the server's order; and the keys changed since the layout was loaded.
    std::vector<std::vector<KeySym>> base;
    std::deque<Change> changes;
    std::vector<bool> remapped;

    // With the server's recording: the map as the recorded changes left it, and the presses
    // recorded and not yet read, each with its key's symbols at that moment.
    struct Press {
        unsigned long time;
        uint8_t keyCode;
        std::vector<KeySym> symbols;
    };
    std::vector<std::vector<KeySym>> recordedMap;
    mutable std::deque<Press> presses;
    mutable std::condition_variable pressed;

    // Last: they go first, before what their passes use.
    X11ServingThread serving;
    std::unique_ptr<X11KeyRecording> recording;

    Change fetch(unsigned long time, int first, int count) const
    {
        Change change{time, first, 0, 0, {}};
        int perKey = 0;
        KeySym* symbols = XGetKeyboardMapping(display, KeyCode(first), count, &perKey);
        if (symbols) {
            change.count = count;
            change.perKey = perKey;
            change.symbols.assign(symbols, symbols + size_t(count) * size_t(perKey));
            XFree(symbols);
        }
        return change;
    }

    // Under the lock: a key's symbols after a change.
    static void apply(const Change& change, int keyCode, std::vector<KeySym>& symbols)
    {
        if (keyCode < change.first || keyCode >= change.first + change.count)
            return;
        const auto from = change.symbols.begin() + (keyCode - change.first) * change.perKey;
        symbols.assign(from, from + change.perKey);
    }

    void fold(const Change& change)
    {
        for (int key = change.first; key < change.first + change.count; ++key)
            if (key >= minKey && key <= maxKey)
                apply(change, key, base[size_t(key - minKey)]);
    }

    // The whole map anew (a new layout): what came before no longer tells anything.
    void reload(unsigned long time)
    {
        int low = 8, high = 255;
        XDisplayKeycodes(display, &low, &high);
        Change all = fetch(time, low, high - low + 1);
        std::lock_guard lock(mutex);
        minKey = low;
        maxKey = high;
        base.assign(size_t(high - low + 1), {});
        remapped.assign(size_t(high - low + 1), false);
        changes.clear();
        fold(all);
        recordedMap = base;
    }

    // On the recording's thread.
    void recordChange(int first, int count, int perKey, const std::vector<unsigned long>& symbols)
    {
        std::lock_guard lock(mutex);
        for (int key = std::max(first, minKey); key < first + count && key <= maxKey; ++key) {
            const auto from = symbols.begin() + (key - first) * perKey;
            recordedMap[size_t(key - minKey)].assign(from, from + perKey);
            remapped[size_t(key - minKey)] = true;
        }
    }

    void recordPress(uint8_t keyCode, unsigned long time)
    {
        {
            std::lock_guard lock(mutex);
            if (keyCode < minKey || keyCode > maxKey)
                return;
            // Only the presses that are read here (those of keys that change meaning, as
            // isRemapped tells them) are kept: what other keys typed is no business of this map.
            const std::vector<KeySym>& symbols = recordedMap[size_t(keyCode - minKey)];
            const bool spare = std::all_of(symbols.begin(), symbols.end(), [](KeySym s) { return s == NoSymbol; });
            if (!remapped[size_t(keyCode - minKey)] && !spare)
                return;
            presses.push_back({time, keyCode, symbols});
            while (presses.size() > kChangesKept)
                presses.pop_front();
        }
        pressed.notify_all();
    }

    // The recorded press of that key at that time (waiting a moment for it): its symbols, and
    // the presses before it forgotten.
    std::optional<std::vector<unsigned long>> recordedPress(uint8_t keyCode, unsigned long time) const
    {
        std::unique_lock lock(mutex);
        std::optional<std::vector<unsigned long>> found;
        pressed.wait_for(lock, kCatchUpPatience, [&] {
            for (auto it = presses.begin(); it != presses.end(); ++it)
                if (it->keyCode == keyCode && it->time == time) {
                    found.emplace(it->symbols.begin(), it->symbols.end());
                    presses.erase(presses.begin(), it + 1);
                    return true;
                }
            return false;
        });
        return found;
    }

    void record(Change change)
    {
        if (change.count == 0)
            return;
        std::lock_guard lock(mutex);
        for (int key = change.first; key < change.first + change.count; ++key)
            if (key >= minKey && key <= maxKey)
                remapped[size_t(key - minKey)] = true;
        changes.push_back(std::move(change));
        while (changes.size() > kChangesKept) {
            fold(changes.front());
            changes.pop_front();
        }
    }

    void take(XEvent& event)
    {
        if (event.type != xkbEvents)
            return;
        const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (xkb.any.device != coreKeyboard)
            return;
        if (xkb.any.xkb_type == XkbNewKeyboardNotify)
            reload(xkb.any.time);
        else if (xkb.any.xkb_type == XkbMapNotify && xkb.map.num_key_syms > 0)
            record(fetch(xkb.map.time, xkb.map.first_key_sym, xkb.map.num_key_syms));
    }

    // One pass of the serving thread: the notices that came, and those of the moment when a
    // reader asks to catch up (a round trip brings every notice sent before it).
    int pass()
    {
        uint64_t syncing;
        {
            std::lock_guard lock(mutex);
            syncing = syncsAsked;
        }
        if (syncing > syncsDone)
            XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            take(event);
        }
        if (syncing > syncsDone) {
            {
                std::lock_guard lock(mutex);
                syncsDone = syncing;
            }
            caughtUp.notify_all();
        }
        return -1;
    }

    std::vector<unsigned long> symbols(uint8_t keyCode, const unsigned long* time) const
    {
        std::lock_guard lock(mutex);
        if (keyCode < minKey || keyCode > maxKey)
            return {};
        std::vector<KeySym> now = base[size_t(keyCode - minKey)];
        for (const Change& change : changes) {
            if (time && !notAfter(change.time, *time))
                break;
            apply(change, keyCode, now);
        }
        return {now.begin(), now.end()};
    }
};

std::unique_ptr<X11KeymapHistory> X11KeymapHistory::open()
{
    auto follower = std::make_unique<Follower>();
    if (!follower->serving.open())
        return nullptr;
    follower->display = static_cast<::Display*>(follower->serving.display());
    int opcode, errors, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(follower->display, &opcode, &follower->xkbEvents, &errors, &major, &minor))
        return nullptr;
    if (XkbDeviceInfoPtr keyboard = XkbGetDeviceInfo(follower->display, 0, XkbUseCoreKbd, 0, 0)) {
        follower->coreKeyboard = keyboard->device_spec;
        XkbFreeDeviceInfo(keyboard, XkbXI_AllDeviceFeaturesMask, True);
    }
    const unsigned long notices = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
    if (!XkbSelectEvents(follower->display, XkbUseCoreKbd, notices, notices))
        return nullptr;
    // The map as it is, then its changes from the next notice on.
    follower->reload(0);
    follower->recording = X11KeyRecording::start(
        [running = follower.get()](int first, int count, int perKey, std::vector<unsigned long> symbols) {
            running->recordChange(first, count, perKey, symbols);
        },
        [running = follower.get()](uint8_t keyCode, unsigned long time) { running->recordPress(keyCode, time); });
    Follower* running = follower.get();
    // A change lasts a few milliseconds when a tool maps a key for one character.
    follower->serving.start([running] { return running->pass(); }, X11ServingThread::Promptness::Prompt);
    return std::unique_ptr<X11KeymapHistory>(new X11KeymapHistory(std::move(follower)));
}

X11KeymapHistory::X11KeymapHistory(std::unique_ptr<Follower> follower) : m_follower(std::move(follower)) {}

X11KeymapHistory::~X11KeymapHistory() = default;

std::vector<unsigned long> X11KeymapHistory::symbolsAt(uint8_t keyCode, unsigned long serverTime) const
{
    return m_follower->symbols(keyCode, &serverTime);
}

std::optional<std::vector<unsigned long>> X11KeymapHistory::symbolsAtPress(uint8_t keyCode, unsigned long serverTime) const
{
    if (!m_follower->recording)
        return std::nullopt;
    return m_follower->recordedPress(keyCode, serverTime);
}

std::vector<unsigned long> X11KeymapHistory::symbolsNow(uint8_t keyCode) const
{
    return m_follower->symbols(keyCode, nullptr);
}

bool X11KeymapHistory::isRemapped(uint8_t keyCode) const
{
    {
        std::lock_guard lock(m_follower->mutex);
        if (keyCode < m_follower->minKey || keyCode > m_follower->maxKey)
            return false;
        if (m_follower->remapped[size_t(keyCode - m_follower->minKey)])
            return true;
    }
    for (unsigned long symbol : symbolsNow(keyCode))
        if (symbol != NoSymbol)
            return false;
    return true;
}

void X11KeymapHistory::catchUp() const
{
    Follower& f = *m_follower;
    std::unique_lock lock(f.mutex);
    const uint64_t mine = ++f.syncsAsked;
    f.serving.wake();
    f.caughtUp.wait_for(lock, kCatchUpPatience, [&] { return f.syncsDone >= mine; });
}
#else
struct X11KeymapHistory::Follower {};

std::unique_ptr<X11KeymapHistory> X11KeymapHistory::open() { return nullptr; }
X11KeymapHistory::X11KeymapHistory(std::unique_ptr<Follower> follower) : m_follower(std::move(follower)) {}
X11KeymapHistory::~X11KeymapHistory() = default;
std::vector<unsigned long> X11KeymapHistory::symbolsAt(uint8_t, unsigned long) const { return {}; }
std::optional<std::vector<unsigned long>> X11KeymapHistory::symbolsAtPress(uint8_t, unsigned long) const
{
    return std::nullopt;
}
std::vector<unsigned long> X11KeymapHistory::symbolsNow(uint8_t) const { return {}; }
bool X11KeymapHistory::isRemapped(uint8_t) const { return false; }
void X11KeymapHistory::catchUp() const {}
#endif

} // namespace plat
