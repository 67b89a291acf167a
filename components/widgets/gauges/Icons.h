// Icons: picture displays that report what the mouse does over their pane.
//   Icon           shows the picture at its input; a signal on click for every press.
//   DicoIcon       shows the bitmap file that its dictionary names for the picture id.
//   MultiIcon      shows the picture at its input; names the region under the mouse (curRegion)
//                  and the region pressed (select).
//   DicoMultiIcon  the regions of MultiIcon with the picture of DicoIcon, and a hover hint per
//                  region from a second dictionary.
// The dictionary-picked picture is read from its file again on every picId or picDico token.
#pragma once

#include "tokens/BasicTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/PictureTokens.h"
#include "tokens/RegionsTokens.h"
#include "ui/PicDisplay.h"
#include "ui/Regions.h"

namespace vn {

// The display of a colour picture that the icons share.
class ColPicDisplay : public PicDisplay {
    VN_ABSTRACT_OBJ(ColPicDisplay)
protected:
    ColPicDisplay() = default;
    // Reads the file that the dictionary gives for the id and shows it; a file that cannot be
    // read as a 24-bit bitmap leaves no picture and a white pane.
    void showDictionaryPicture(IDictionary& dictionary, const Str& pictureId);
};

// Emits a signal on click for every press in the pane.
class SimpleIcon : public ColPicDisplay {
    VN_ABSTRACT_OBJ(SimpleIcon)
    VN_EV_OUTPUT(click);

public:
    void onMouseDown(MousePoint point) override;

protected:
    SimpleIcon();
};

// Named regions: the one under the mouse on curRegion at every move, the one pressed on select.
class MultiRegionsIcon : public ColPicDisplay {
    VN_ABSTRACT_OBJ(MultiRegionsIcon)
    VN_DATA_INPUT(regions);
    VN_DATA_OUTPUT(curRegion);
    VN_EV_OUTPUT(select);
    VN_LINK(Regions, lastRegions);
    VN_LINK(IRegion, curRg);

public:
    void onRegions(Ref<RegionsToken> token);
    void onMouseDown(MousePoint point) override;
    void onMouseMove(MousePoint point) override;
    // The first region of the list that contains the point; empty when none.
    Ref<IRegion> regionAt(MousePoint point);

protected:
    MultiRegionsIcon();
};

class Icon : public SimpleIcon {
    VN_OBJ(Icon)
    VN_DATA_INPUT(picture);

public:
    Icon();
    void onPicture(Ref<ColorPicToken> token);
};

class DicoIcon : public SimpleIcon {
    VN_OBJ(DicoIcon)
    VN_DATA_INPUT(picDico);
    VN_DATA_INPUT(picId);
    VN_LINK(IDictionary, curDico);

public:
    DicoIcon();
    void onPicDico(Ref<DicoToken> token);
    void onPicId(Ref<TextToken> token);
    Str pictureId() const { return m_curPicId; }

private:
    Str m_curPicId;
};

class MultiIcon : public MultiRegionsIcon {
    VN_OBJ(MultiIcon)
    VN_DATA_INPUT(picture);

public:
    MultiIcon();
    void onPicture(Ref<ColorPicToken> token);
};

class DicoMultiIcon : public MultiRegionsIcon {
    VN_OBJ(DicoMultiIcon)
    VN_DATA_INPUT(picDico);
    VN_DATA_INPUT(picId);
    VN_DATA_INPUT(hints);
    VN_LINK(IDictionary, curDico);
    VN_LINK(IDictionary, curHintsDico);

public:
    DicoMultiIcon();
    void onPicDico(Ref<DicoToken> token);
    void onPicId(Ref<TextToken> token);
    void onHints(Ref<DicoToken> token);
    // The hints dictionary's text for the region last under the mouse.
    bool getHintText(Str& text) override;

private:
    Str m_curPicId;
};

} // namespace vn
