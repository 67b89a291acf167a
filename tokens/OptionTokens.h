// Option, look and background tokens.
//   BorderStyleToken  getBorderStyle()  BorderStyleTk (borderStyle)  BorderStyleVarTk ("Frame")
//   PositionerToken   getPositioner()   PositionerTk (positioner)    PositionerVarTk ("Center")
//   PlacementToken    getPlacement()    PlacementTk (placement)      PlacementVarTk ("Top")
//   PicMappingToken   getMapping()      PicMappingTk (mapping)       PicMappingVarTk ("Simple")
//   WidgetLookToken   value()/getLook() WidgetLookTk (look)          WidgetLookDefaultTk
//   BackgroundToken   itself an IBackground: BackgroundTk, NullBackground
// The ...VarTk forms are enumerated properties over their family's standard choices; their
// text is the choice's name, and a name that is no choice is refused.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Token.h"
#include "core/ValueTypes.h"
#include "tokens/EnumProperty.h"
#include "tokens/PictureTokens.h"
#include "tokens/StyleOptions.h"

namespace vn {

class BorderStyleToken : public Token {
    VN_ABSTRACT_OBJ(BorderStyleToken)
    virtual Ref<IBorderStyle> getBorderStyle() = 0;
};

class BorderStyleTk : public BorderStyleToken, public IReadableProperty {
    VN_OBJ(BorderStyleTk)
    VN_LINK(IBorderStyle, borderStyle);
    BorderStyleTk() = default;
    explicit BorderStyleTk(const Ref<IBorderStyle>& style) { borderStyle = style; }
    Ref<IBorderStyle> getBorderStyle() override { return Ref<IBorderStyle>(borderStyle.get()); }
    Str getText() const override;
};

class BorderStyleVarTk : public BorderStyleTk, public IWritableProperty, public IEnumProperty {
    VN_OBJ(BorderStyleVarTk)
    BorderStyleVarTk() : BorderStyleVarTk(Str("Frame")) {}
    // The choice of that name; "Frame" when none has it.
    explicit BorderStyleVarTk(const Str& name);
    bool setText(const Str& text) override;
    Ref<NamedSeq> getChoices() override { return makeBorderStyleSeq(); }
    Ref<INamed> getCurrent() override;
    void setCurrent(Ref<INamed> choice) override;
};

class PositionerToken : public Token {
    VN_ABSTRACT_OBJ(PositionerToken)
    virtual Ref<IPositioner> getPositioner() = 0;
};

class PositionerTk : public PositionerToken, public IReadableProperty {
    VN_OBJ(PositionerTk)
    VN_LINK(IPositioner, positioner);
    PositionerTk() = default;
    explicit PositionerTk(const Ref<IPositioner>& given) { positioner = given; }
    Ref<IPositioner> getPositioner() override { return Ref<IPositioner>(positioner.get()); }
    Str getText() const override;
};

class PositionerVarTk : public PositionerTk, public IWritableProperty, public IEnumProperty {
    VN_OBJ(PositionerVarTk)
    PositionerVarTk() : PositionerVarTk(Str("Center")) {}
    explicit PositionerVarTk(const Str& name);
    bool setText(const Str& text) override;
    Ref<NamedSeq> getChoices() override { return makePositionerSeq(); }
    Ref<INamed> getCurrent() override;
    void setCurrent(Ref<INamed> choice) override;
};

class PlacementToken : public Token {
    VN_ABSTRACT_OBJ(PlacementToken)
    virtual Ref<IPlacement> getPlacement() = 0;
};

class PlacementTk : public PlacementToken, public IReadableProperty {
    VN_OBJ(PlacementTk)
    VN_LINK(IPlacement, placement);
    PlacementTk() = default;
    explicit PlacementTk(const Ref<IPlacement>& given) { placement = given; }
    Ref<IPlacement> getPlacement() override { return Ref<IPlacement>(placement.get()); }
    Str getText() const override;
};

class PlacementVarTk : public PlacementTk, public IWritableProperty, public IEnumProperty {
    VN_OBJ(PlacementVarTk)
    PlacementVarTk() : PlacementVarTk(Str("Top")) {}
    explicit PlacementVarTk(const Str& name);
    bool setText(const Str& text) override;
    Ref<NamedSeq> getChoices() override { return makePlacementSeq(); }
    Ref<INamed> getCurrent() override;
    void setCurrent(Ref<INamed> choice) override;
};

class PicMappingToken : public Token {
    VN_ABSTRACT_OBJ(PicMappingToken)
    virtual Ref<IPicMapping> getMapping() = 0;
};

class PicMappingTk : public PicMappingToken, public IReadableProperty {
    VN_OBJ(PicMappingTk)
    VN_LINK(IPicMapping, mapping);
    PicMappingTk() = default;
    explicit PicMappingTk(const Ref<IPicMapping>& given) { mapping = given; }
    Ref<IPicMapping> getMapping() override { return Ref<IPicMapping>(mapping.get()); }
    Str getText() const override;
};

class PicMappingVarTk : public PicMappingTk, public IWritableProperty, public IEnumProperty {
    VN_OBJ(PicMappingVarTk)
    PicMappingVarTk() : PicMappingVarTk(Str("Simple")) {}
    explicit PicMappingVarTk(const Str& name);
    bool setText(const Str& text) override;
    Ref<NamedSeq> getChoices() override { return makePicMappingSeq(); }
    Ref<INamed> getCurrent() override;
    void setCurrent(Ref<INamed> choice) override;
};

class WidgetLookToken : public Token {
    VN_ABSTRACT_OBJ(WidgetLookToken)
    virtual Ref<IWidgetLook> value() = 0;
    Ref<IWidgetLook> getLook() { return value(); }
};

class WidgetLookTk : public WidgetLookToken {
    VN_OBJ(WidgetLookTk)
    VN_LINK(IWidgetLook, look);
    WidgetLookTk() = default;
    explicit WidgetLookTk(const Ref<IWidgetLook>& given) { look = given; }
    Ref<IWidgetLook> value() override { return Ref<IWidgetLook>(look.get()); }
};

// The system's look (makeSystemWidgetLook).
class WidgetLookDefaultTk : public WidgetLookTk, public IReadableProperty {
    VN_OBJ(WidgetLookDefaultTk)
    WidgetLookDefaultTk();
    Str getText() const override { return Str("Default Widget Look"); }
};

class IBackground : public virtual Obj {
public:
    // Paints the background into the rectangle; false when it painted nothing.
    virtual bool draw(plat::DeviceContext& dc, const PosDims& rect) = 0;
};

class BackgroundToken : public Token, public IBackground {
    VN_ABSTRACT_OBJ(BackgroundToken)
};

// A colour, and optionally a picture drawn through a mapping: the constructor keeps its own
// 24-bit copy of the picture's pixels. Drawing fills the rectangle with the colour, then, when
// both a copy and a mapping are there, draws the copy through the mapping. The constructor and
// draw are defined with the raster pictures they make and draw (ui/BackgroundDrawing.cpp).
class BackgroundTk : public BackgroundToken {
    VN_OBJ(BackgroundTk)
    VN_ATOM(Col24, col, Col24());
    VN_LINK(ColorPicToken, picTk);
    VN_LINK(IPicMapping, picMapping);
    BackgroundTk() = default;
    BackgroundTk(const Col24& color, const Ref<ColorPicToken>& picture, const Ref<IPicMapping>& mapping);
    bool draw(plat::DeviceContext& dc, const PosDims& rect) override;
    // The copy of the picture made at construction; null when there was none.
    const ColorPicture* pictureCopy() const { return m_pictureCopy.get(); }

private:
    std::unique_ptr<ColorPicture> m_pictureCopy;
};

class NullBackground : public BackgroundToken, public IReadableProperty {
    VN_OBJ(NullBackground)
    NullBackground() = default;
    bool draw(plat::DeviceContext&, const PosDims&) override { return false; }
    Str getText() const override { return Str("Null Background"); }
};

} // namespace vn
