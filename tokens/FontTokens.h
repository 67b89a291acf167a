// Font tokens: a font definition (face name, character height in pixels, four style flags).
// The text is the face name, the size, then the flags that are set, joined by ", ":
// "Arial, 18", "Times New Roman, 12, Bold, Italic".
#pragma once

#include "core/Atom.h"
#include "core/Token.h"
#include "tokens/Property.h"

namespace vn {

class IFontDef : public virtual Obj {
public:
    virtual Str getFaceName() = 0;
    virtual int32_t getSize() = 0;
    virtual bool isBold() = 0;
    virtual bool isItalic() = 0;
    virtual bool isUnderline() = 0;
    virtual bool isStrikeThrough() = 0;
};

class FontToken : public Token, public IFontDef {
    VN_ABSTRACT_OBJ(FontToken)
};

class FontTk : public FontToken, public IReadableProperty {
    VN_OBJ(FontTk)
    VN_ATOM(Str, faceName);
    VN_ATOM(int32_t, size, 0);
    VN_ATOM(bool, bold, false);
    VN_ATOM(bool, italic, false);
    VN_ATOM(bool, underline, false);
    VN_ATOM(bool, strikeThrough, false);
    FontTk() = default;
    FontTk(const Str& face, int32_t height, bool isBoldFont = false, bool isItalicFont = false, bool isUnderlined = false,
           bool isStruck = false)
        : faceName(face), size(height), bold(isBoldFont), italic(isItalicFont), underline(isUnderlined), strikeThrough(isStruck) {}
    Str getFaceName() override { return faceName.get(); }
    int32_t getSize() override { return size.get(); }
    bool isBold() override { return bold.get(); }
    bool isItalic() override { return italic.get(); }
    bool isUnderline() override { return underline.get(); }
    bool isStrikeThrough() override { return strikeThrough.get(); }
    Str getText() const override;
};

class FontVarTk : public FontTk, public IWritableProperty {
    VN_OBJ(FontVarTk)
    FontVarTk() : FontTk(Str("Arial"), 18) {}
    FontVarTk(const Str& face, int32_t height, bool isBoldFont = false, bool isItalicFont = false,
              bool isUnderlined = false, bool isStruck = false)
        : FontTk(face, height, isBoldFont, isItalicFont, isUnderlined, isStruck) {}
    // Face name, size and flag words (case-insensitive) separated by commas; refused when the
    // face name is empty or a word is no flag. The size is read with textToLong.
    bool setText(const Str& text) override;
};

} // namespace vn
