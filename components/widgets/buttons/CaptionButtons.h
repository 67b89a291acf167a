// The palette's caption, dictionary-caption and picture buttons, each as a plain button and a
// toggle; the toggles add setVal, which sets the state from the network as a press would.
#pragma once

#include "components/widgets/buttons/ButtonProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/PictureTokens.h"

namespace vn {

// Sets a toggle's state from a Boolean token: a different value runs the steps of a press.
void setToggleState(ButtonProcessor& button, ButtonPD& pd, bool value);

class SimpleButton : public AllOutputsButton {
    VN_ABSTRACT_OBJ(SimpleButton)
public:
    VN_DATA_INPUT(caption);

protected:
    explicit SimpleButton(bool toggle);
    void onCaption(Ref<TextToken> token);
};

class BaseIntlButton : public AllOutputsButton {
    VN_ABSTRACT_OBJ(BaseIntlButton)
public:
    VN_DATA_INPUT(dico);
    VN_DATA_INPUT(captionId);
    VN_ATOM(Str, curKey);
    VN_LINK(IDictionary, curDico);

protected:
    explicit BaseIntlButton(bool toggle);
    void onDico(Ref<DicoToken> token);
    void onCaptionId(Ref<TextToken> token);
    void updateCaption();
};

class PictureButton : public AllOutputsButton {
    VN_ABSTRACT_OBJ(PictureButton)
public:
    VN_DATA_INPUT(picture);

protected:
    explicit PictureButton(bool toggle);
    void onPicture(Ref<ColorPicToken> token);
};

class Button : public SimpleButton {
    VN_OBJ(Button)
    Button() : SimpleButton(false) {}
};

class Toggle : public SimpleButton {
    VN_OBJ(Toggle)
    VN_EV_INPUT(setVal);
    Toggle();
    void onSetVal(Ref<BooleanToken> token) { setToggleState(*this, *pd, token->value()); }
};

class IntlButton : public BaseIntlButton {
    VN_OBJ(IntlButton)
    IntlButton() : BaseIntlButton(false) {}
};

class IntlToggle : public BaseIntlButton {
    VN_OBJ(IntlToggle)
    VN_EV_INPUT(setVal);
    IntlToggle();
    void onSetVal(Ref<BooleanToken> token) { setToggleState(*this, *pd, token->value()); }
};

class PicButton : public PictureButton {
    VN_OBJ(PicButton)
    PicButton() : PictureButton(false) {}
};

class PicToggle : public PictureButton {
    VN_OBJ(PicToggle)
    VN_EV_INPUT(setVal);
    PicToggle();
    void onSetVal(Ref<BooleanToken> token) { setToggleState(*this, *pd, token->value()); }
};

} // namespace vn
