// Skins put together and taken apart.
//   SkinMaker    "Skin Maker": keeps the token last received on each of its eight inputs (the
//                token itself, through its style or colour interface) and, once all eight are
//                known, emits for every token a new SkinTk linking those very objects
//   SkinDetails  "Skin Details": for every skin, a new proxy token on each of its eight
//                outputs, in slot order, each linking the skin's part as it is (an empty part
//                gives a proxy that raises when it is read)
#pragma once

#include "core/StdProcessor.h"
#include "tokens/ColorTokens.h"
#include "tokens/SkinTokens.h"
#include "tokens/StyleTokens.h"

#include <type_traits>

namespace vn {

class SkinMaker : public StdProcessor {
    VN_OBJ(SkinMaker)
    VN_DATA_INPUT(buttonStyle);
    VN_DATA_INPUT(labelStyle);
    VN_DATA_INPUT(editStyle);
    VN_DATA_INPUT(displayStyle);
    VN_DATA_INPUT(listBoxStyle);
    VN_DATA_INPUT(sliderStyle);
    VN_DATA_INPUT(tabStripStyle);
    VN_DATA_INPUT(backCol);
    VN_DATA_OUTPUT(skin);
    VN_LINK(IButtonStyle, lastButtonStyle);
    VN_LINK(ILabelStyle, lastLabelStyle);
    VN_LINK(IEditStyle, lastEditStyle);
    VN_LINK(IEditStyle, lastDisplayStyle);
    VN_LINK(IListBoxStyle, lastListBoxStyle);
    VN_LINK(ISliderStyle, lastSliderStyle);
    VN_LINK(ITabStripStyle, lastTabStripStyle);
    VN_LINK(IColor, lastBackCol);

    SkinMaker();
    void onButtonStyle(Ref<ButtonStyleToken> token) { keep(lastButtonStyle, token.get()); }
    void onLabelStyle(Ref<LabelStyleToken> token) { keep(lastLabelStyle, token.get()); }
    void onEditStyle(Ref<EditStyleToken> token) { keep(lastEditStyle, token.get()); }
    void onDisplayStyle(Ref<EditStyleToken> token) { keep(lastDisplayStyle, token.get()); }
    void onListBoxStyle(Ref<ListBoxStyleToken> token) { keep(lastListBoxStyle, token.get()); }
    void onSliderStyle(Ref<SliderStyleToken> token) { keep(lastSliderStyle, token.get()); }
    void onTabStripStyle(Ref<TabStripStyleToken> token) { keep(lastTabStripStyle, token.get()); }
    void onBackCol(Ref<ColorToken> token) { keep(lastBackCol, token.get()); }
    void emitSkin();

private:
    // The part becomes the arriving object itself (nothing changes when it is the same one);
    // then a skin is emitted.
    template <class Part>
    void keep(Link<Part>& last, std::type_identity_t<Part>* arriving)
    {
        last.setSupplier(arriving);
        emitSkin();
    }
};

class SkinDetails : public StdProcessor {
    VN_OBJ(SkinDetails)
    VN_DATA_INPUT(skin);
    VN_DATA_OUTPUT(buttonStyle);
    VN_DATA_OUTPUT(labelStyle);
    VN_DATA_OUTPUT(editStyle);
    VN_DATA_OUTPUT(displayStyle);
    VN_DATA_OUTPUT(listBoxStyle);
    VN_DATA_OUTPUT(sliderStyle);
    VN_DATA_OUTPUT(tabStripStyle);
    VN_DATA_OUTPUT(backCol);

    SkinDetails();
    void onSkin(Ref<SkinToken> token);
};

} // namespace vn
