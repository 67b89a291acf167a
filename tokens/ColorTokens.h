// Colour tokens. A colour is three 32-bit floats red, green, blue, nominally 0..1, kept as given.
//   ColorToken   the port type, itself an IColor
//   ColorTk      carrier: attributes red, green, blue; reads as "r,g,b" bytes
//   ColorVarTk   editable, black when made by its record; reads "r,g,b" bytes back
//   ColorProxyTk forwards getRGB to the colour it refers to (a plain reference, not written in
//                its text form)
#pragma once

#include "core/Atom.h"
#include "core/Col24.h"
#include "core/Links.h"
#include "core/Token.h"
#include "tokens/Property.h"

namespace vn {

class IColor : public virtual Obj {
public:
    // Red, green, blue into the caller's array.
    virtual void getRGB(float rgb[3]) = 0;
};

class ColorToken : public Token, public IColor {
    VN_ABSTRACT_OBJ(ColorToken)
    // The colour as bytes, each through unitToByte.
    Col24 toCol24();
};

class ColorTk : public ColorToken, public IReadableProperty {
    VN_OBJ(ColorTk)
    VN_ATOM(float, red, 0.0f);
    VN_ATOM(float, green, 0.0f);
    VN_ATOM(float, blue, 0.0f);
    ColorTk() = default;
    ColorTk(float r, float g, float b) : red(r), green(g), blue(b) {}
    explicit ColorTk(const float rgb[3]) : red(rgb[0]), green(rgb[1]), blue(rgb[2]) {}
    void getRGB(float rgb[3]) override;
    Str getText() const override;
};

class ColorVarTk : public ColorTk, public IWritableProperty {
    VN_OBJ(ColorVarTk)
    ColorVarTk() = default;
    ColorVarTk(float r, float g, float b) : ColorTk(r, g, b) {}
    explicit ColorVarTk(const float rgb[3]) : ColorTk(rgb) {}
    // "r,g,b" bytes (textToCol24), turned back into fractions with byteToUnit; always accepted.
    bool setText(const Str& text) override;
};

class ColorProxyTk : public ColorToken {
    VN_OBJ(ColorProxyTk)
    ColorProxyTk() = default;
    explicit ColorProxyTk(const Ref<IColor>& target) : color(target) {}
    // Read from the colour at each call; ConcreteUndefinedExcep without one.
    void getRGB(float rgb[3]) override;
    Ref<IColor> color;
};

} // namespace vn
