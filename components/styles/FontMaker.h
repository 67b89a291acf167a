// FontMaker, "Font Maker": a font from a face name, a size and four style flags. Each input
// compares its value with the current one (the face name case-sensitively) and, when it
// differs, stores it and emits a new FontTk of all current values; nothing is bounded. The
// current values start as "Arial", 16 and no flags, and are not stored.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"

namespace vn {

class FontMaker : public StdProcessor {
    VN_OBJ(FontMaker)
    VN_DATA_INPUT(faceName);
    VN_DATA_INPUT(size);
    VN_DATA_INPUT(bold);
    VN_DATA_INPUT(italic);
    VN_DATA_INPUT(underline);
    VN_DATA_INPUT(strikeThrough);
    VN_DATA_OUTPUT(font);

    FontMaker();
    void onFaceName(Ref<TextToken> token) { change(m_faceName, token->value()); }
    void onSize(Ref<IntegerToken> token) { change(m_size, token->value()); }
    void onBold(Ref<BooleanToken> token) { change(m_bold, token->value()); }
    void onItalic(Ref<BooleanToken> token) { change(m_italic, token->value()); }
    void onUnderline(Ref<BooleanToken> token) { change(m_underline, token->value()); }
    void onStrikeThrough(Ref<BooleanToken> token) { change(m_strikeThrough, token->value()); }
    void emitFont();

private:
    template <class Value>
    void change(Value& current, const Value& value)
    {
        if (current == value)
            return;
        current = value;
        emitFont();
    }

    Str m_faceName{"Arial"};
    int32_t m_size = 16;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeThrough = false;
};

} // namespace vn
