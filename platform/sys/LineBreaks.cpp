#include "platform/sys/LineBreaks.h"

namespace plat {

namespace {

std::string withLineBreaks(std::string_view text, std::string_view lineBreak)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += lineBreak;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string withCrLfLineBreaks(std::string_view text) { return withLineBreaks(text, "\r\n"); }

std::string withLfLineBreaks(std::string_view text) { return withLineBreaks(text, "\n"); }

} // namespace plat
