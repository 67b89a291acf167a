#include "platform/display/X11KeyRecording.h"

#ifdef VN_WITH_XRECORD
#include "platform/display/X11Errors.h"
#include "platform/display/X11ServingThread.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <cstring>
#endif

namespace plat {

#ifdef VN_WITH_XRECORD
namespace {

uint32_t word(const unsigned char* bytes, bool swapped)
{
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return swapped ? __builtin_bswap32(value) : value;
}

} // namespace

struct X11KeyRecording::State {
    Change change;
    Press press;
    Display* control = nullptr;
    XRecordContext context = 0;
    // Last: its thread goes first, before what its passes use.
    X11ServingThread recording;

    ~State()
    {
        recording.stop();
        if (control) {
            if (context) {
                XRecordDisableContext(control, context);
                XRecordFreeContext(control, context);
            }
            forgetErrorsOf(control);
            XCloseDisplay(control);
        }
    }

    void take(const XRecordInterceptData& data)
    {
        const unsigned char* bytes = data.data;
        const size_t size = size_t(data.data_len) * 4;
        if (data.category == XRecordFromClient && size >= 8 && bytes[0] == X_ChangeKeyboardMapping) {
            // opcode, key count, length, first key, symbols per key, 2 unused, the symbols.
            const int count = bytes[1];
            const int first = bytes[4];
            const int perKey = bytes[5];
            if (count == 0 || perKey == 0 || size < 8 + size_t(count) * size_t(perKey) * 4)
                return;
            std::vector<unsigned long> symbols(size_t(count) * size_t(perKey));
            for (size_t i = 0; i < symbols.size(); ++i)
                symbols[i] = word(bytes + 8 + i * 4, data.client_swapped);
            change(first, count, perKey, std::move(symbols));
        } else if (data.category == XRecordFromServer && size >= 8 && (bytes[0] & 0x7f) == KeyPress) {
            // type, key code, sequence, time.
            press(bytes[1], word(bytes + 4, false));
        }
    }
};

std::unique_ptr<X11KeyRecording> X11KeyRecording::start(Change change, Press press)
{
    auto state = std::make_unique<State>();
    state->change = std::move(change);
    state->press = std::move(press);
    state->control = XOpenDisplay(nullptr);
    if (!state->control)
        return nullptr;
    tolerateErrorsOf(state->control);
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(state->control, &major, &minor) || !state->recording.open())
        return nullptr;
    XRecordRange* range = XRecordAllocRange();
    if (!range)
        return nullptr;
    range->core_requests = {X_ChangeKeyboardMapping, X_ChangeKeyboardMapping};
    range->device_events = {KeyPress, KeyPress};
    XRecordClientSpec everyone = XRecordAllClients;
    state->context = XRecordCreateContext(state->control, 0, &everyone, 1, &range, 1);
    XFree(range);
    XSync(state->control, False);
    if (!state->context)
        return nullptr;
    auto* data = static_cast<Display*>(state->recording.display());
    State* running = state.get();
    const auto intercepted = [](XPointer closure, XRecordInterceptData* recorded) {
        reinterpret_cast<State*>(closure)->take(*recorded);
        XRecordFreeData(recorded);
    };
    if (!XRecordEnableContextAsync(data, state->context, intercepted, reinterpret_cast<XPointer>(running)))
        return nullptr;
    // What is recorded loses its use within milliseconds: a press is read soon after it came.
    state->recording.start(
        [running, data] {
            XRecordProcessReplies(data);
            return -1;
        },
        X11ServingThread::Promptness::Prompt);
    return std::unique_ptr<X11KeyRecording>(new X11KeyRecording(std::move(state)));
}

X11KeyRecording::X11KeyRecording(std::unique_ptr<State> state) : m_state(std::move(state)) {}
X11KeyRecording::~X11KeyRecording() = default;
#else
struct X11KeyRecording::State {};
std::unique_ptr<X11KeyRecording> X11KeyRecording::start(Change, Press) { return nullptr; }
X11KeyRecording::X11KeyRecording(std::unique_ptr<State> state) : m_state(std::move(state)) {}
X11KeyRecording::~X11KeyRecording() = default;
#endif

} // namespace plat
