#include "tokens/FontTokens.h"

#include "core/ValueText.h"

#include <string>

namespace vn {

namespace {

std::string trimmed(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

Str FontTk::getText() const
{
    Str text = faceName.get() + Str(", ") + intToText(size.get());
    if (bold.get())
        text += Str(", Bold");
    if (italic.get())
        text += Str(", Italic");
    if (underline.get())
        text += Str(", Underline");
    if (strikeThrough.get())
        text += Str(", StrikeThrough");
    return text;
}

bool FontVarTk::setText(const Str& text)
{
    Str rest = text;
    std::string face = trimmed(rest.split(',').c_str());
    if (face.empty())
        return false;
    int32_t height = textToLong(rest.split(','));
    bool flags[4] = {false, false, false, false};
    static const char* const s_flagNames[4] = {"BOLD", "ITALIC", "UNDERLINE", "STRIKETHROUGH"};
    while (!rest.isEmpty()) {
        std::string word = trimmed(toUpper(rest.split(',')).c_str());
        if (word.empty())
            continue;
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (word == s_flagNames[i])
                found = i;
        if (found < 0)
            return false;
        flags[found] = true;
    }
    faceName = Str(face.c_str());
    size = height;
    bold = flags[0];
    italic = flags[1];
    underline = flags[2];
    strikeThrough = flags[3];
    return true;
}

} // namespace vn
