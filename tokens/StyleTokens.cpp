#include "tokens/StyleTokens.h"

#include <algorithm>
#include <cmath>

namespace vn {

namespace {

Ref<IFontDef> arialFont(int32_t size) { return Ref<IFontDef>(makeObj<FontTk>(Str("Arial"), size).get()); }

Ref<IBorderStyle> borderStyleNamed(const char* name)
{
    Ref<NamedSeq> choices = makeBorderStyleSeq();
    return choices ? refCast<IBorderStyle>(choices->find(Str(name))) : Ref<IBorderStyle>();
}

Ref<IPositioner> positionerNamed(const char* name)
{
    Ref<NamedSeq> choices = makePositionerSeq();
    return choices ? refCast<IPositioner>(choices->find(Str(name))) : Ref<IPositioner>();
}

} // namespace

ButtonStyleDefaultTk::ButtonStyleDefaultTk() : ButtonStyleTk(arialFont(18), Col24(0, 0, 0)) {}

LabelStyleTk::LabelStyleTk(const Ref<IBorderStyle>& border, const Ref<IFontDef>& fontDef, const Col24& back,
                           const Col24& fore, const Col24& altBack, const Col24& altFore, bool isAutoSized,
                           const Ref<IPositioner>& horizontal, const Ref<IPositioner>& vertical)
    : backCol(back), foreCol(fore), altBackCol(altBack), altForeCol(altFore), autoSize(isAutoSized)
{
    borderStyle = border;
    font = fontDef;
    hPosit = horizontal;
    vPosit = vertical;
}

// White background, black text; the alternate colours swap them; no frame, centred.
LabelStyleDefaultTk::LabelStyleDefaultTk()
    : LabelStyleTk(borderStyleNamed("None"), arialFont(18), Col24(255, 255, 255), Col24(0, 0, 0), Col24(0, 0, 0),
                   Col24(255, 255, 255), false, positionerNamed("Center"), positionerNamed("Center"))
{
}

EditStyleTk::EditStyleTk(const Ref<IBorderStyle>& border, const Ref<IFontDef>& fontDef, const Col24& back,
                         const Col24& fore, bool isAutoSized, int32_t tabDistance)
    : backCol(back), foreCol(fore), autoSize(isAutoSized), tabDist(tabDistance)
{
    borderStyle = border;
    font = fontDef;
}

// Tab stops 3000 twips apart, as a text editor and the edit style maker have them by default.
EditStyleDefaultTk::EditStyleDefaultTk()
    : EditStyleTk(borderStyleNamed("ClientEdge"), arialFont(18), Col24(255, 255, 255), Col24(0, 0, 0), false, 3000)
{
}

ListBoxStyleDefaultTk::ListBoxStyleDefaultTk() : ListBoxStyleTk(borderStyleNamed("ClientEdge"), arialFont(18)) {}

KnobRect StdSliderStyleTk::getKnobRect(Dims rect, float position, bool horizontal) const
{
    int32_t extent = horizontal ? rect.width : rect.height;
    int32_t knob = knobWidth.get() < 5 ? 5 : std::min(knobWidth.get(), extent);
    int32_t track = extent - knob;
    double share = horizontal ? double(position) : 1.0 - double(position);
    int32_t offset = int32_t(std::floor(share * track + 0.5));
    if (horizontal)
        return KnobRect{offset, 0, offset + knob, rect.height};
    return KnobRect{0, offset, rect.width, offset + knob};
}

bool StdSliderStyleTk::hitKnob(Dims rect, float position, bool horizontal, int32_t x, int32_t y)
{
    KnobRect knob = getKnobRect(rect, position, horizontal);
    return x >= knob.left && x < knob.right && y >= knob.top && y < knob.bottom;
}

int32_t StdSliderStyleTk::getTrackLength(Dims rect, bool horizontal)
{
    return (horizontal ? rect.width : rect.height) - knobWidth.get();
}

SliderStyleDefaultTk::SliderStyleDefaultTk() : StdSliderStyleTk(borderStyleNamed("None"), 20) {}

TabStripStyleDefaultTk::TabStripStyleDefaultTk() : TabStripStyleTk(arialFont(14), Col24(0, 0, 0), 2, 3, false) {}

} // namespace vn
