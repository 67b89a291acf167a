#include "tokens/TextForm.h"

#include <string>

namespace vn {

Str joinListText(const std::vector<Str>& elements)
{
    std::string text = "[";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0)
            text += " | ";
        text += elements[i].c_str();
    }
    text += "]";
    return Str(text.c_str());
}

bool splitListText(const Str& text, std::vector<Str>& elements)
{
    std::string all = text.c_str();
    std::size_t first = all.find_first_not_of(" \t\r\n");
    std::size_t last = all.find_last_not_of(" \t\r\n");
    if (first == std::string::npos || all[first] != '[' || all[last] != ']' || last == first)
        return false;
    std::string inner = all.substr(first + 1, last - first - 1);
    std::vector<Str> found;
    if (!inner.empty()) {
        std::size_t start = 0;
        for (;;) {
            std::size_t bar = inner.find(" | ", start);
            if (bar == std::string::npos) {
                found.emplace_back(inner.substr(start).c_str());
                break;
            }
            found.emplace_back(inner.substr(start, bar - start).c_str());
            start = bar + 3;
        }
    }
    elements = std::move(found);
    return true;
}

} // namespace vn
