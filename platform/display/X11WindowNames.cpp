#include "platform/display/X11WindowNames.h"

#ifdef VN_WITH_X11
#include "platform/display/X11NativeWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <cstdint>
#include <vector>

namespace plat {

namespace {

// The code points of a UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
std::vector<uint32_t> codePoints(const std::string& utf8)
{
    std::vector<uint32_t> points;
    const size_t size = utf8.size();
    for (size_t i = 0; i < size;) {
        const auto byte = uint8_t(utf8[i]);
        int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        uint32_t point = length == 1 ? byte : length == 2 ? (byte & 0x1F) : length == 3 ? (byte & 0x0F) : (byte & 0x07);
        bool valid = length > 0 && i + size_t(length) <= size;
        for (int k = 1; valid && k < length; ++k) {
            const auto next = uint8_t(utf8[i + size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (!valid) {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        points.push_back(point);
        i += size_t(length);
    }
    return points;
}

// Latin-1's printable characters, which STRING and the default sets of COMPOUND_TEXT hold.
bool isLatin1Text(uint32_t point) { return (point >= 0x20 && point < 0x7F) || (point >= 0xA0 && point <= 0xFF); }

void appendUtf8(std::string& out, uint32_t point)
{
    if (point < 0x80) {
        out += char(point);
    } else if (point < 0x800) {
        out += char(0xC0 | (point >> 6));
        out += char(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += char(0xE0 | (point >> 12));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    } else {
        out += char(0xF0 | (point >> 18));
        out += char(0x80 | ((point >> 12) & 0x3F));
        out += char(0x80 | ((point >> 6) & 0x3F));
        out += char(0x80 | (point & 0x3F));
    }
}

} // namespace

std::string legacyTitle(const std::string& utf8, bool& latin1)
{
    const std::vector<uint32_t> points = codePoints(utf8);
    latin1 = true;
    for (uint32_t point : points)
        latin1 = latin1 && isLatin1Text(point);
    std::string out;
    if (latin1) {
        for (uint32_t point : points)
            out += char(point);
        return out;
    }
    // COMPOUND_TEXT starts with ASCII on the left half and Latin-1's upper half on the right;
    // other characters go in UTF-8 segments (ESC % G ... ESC % @). Control characters become spaces.
    bool inUtf8 = false;
    for (uint32_t point : points) {
        const bool plain = isLatin1Text(point) || point < 0x20 || point == 0x7F;
        if (plain && inUtf8) {
            out += "\x1b%@";
            inUtf8 = false;
        } else if (!plain && !inUtf8) {
            out += "\x1b%G";
            inUtf8 = true;
        }
        if (!plain)
            appendUtf8(out, point);
        else
            out += isLatin1Text(point) ? char(point) : ' ';
    }
    if (inUtf8)
        out += "\x1b%@";
    return out;
}

#ifdef VN_WITH_X11
bool setNativeTitle(void* nativeWindow, const std::string& utf8)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return false;
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(display, window, XInternAtom(display, name, False), utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
    bool latin1 = true;
    const std::string legacy = legacyTitle(utf8, latin1);
    const Atom type = latin1 ? XA_STRING : XInternAtom(display, "COMPOUND_TEXT", False);
    for (Atom property : {Atom(XA_WM_NAME), Atom(XA_WM_ICON_NAME)})
        XChangeProperty(display, window, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(legacy.data()), int(legacy.size()));
    XFlush(display);
    return true;
}

void markAsDialog(void* nativeWindow)
{
    Display* display;
    Window window;
    if (!x11Window(nativeWindow, display, window))
        return;
    const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
    // Motif's hints: the functions move and close, the decorations border, title and menu.
    struct {
        unsigned long flags, functions, decorations;
        long inputMode;
        unsigned long status;
    } hints{1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
    const Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, window, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&hints), 5);
    XFlush(display);
}
#else
bool setNativeTitle(void*, const std::string&) { return false; }
void markAsDialog(void*) {}
#endif

} // namespace plat
