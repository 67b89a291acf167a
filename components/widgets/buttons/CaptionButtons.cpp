#include "components/widgets/buttons/CaptionButtons.h"

#include "ui/Picture24.h"

namespace vn {

// ---- SimpleButton ------------------------------------------------------------------------------

SimpleButton::SimpleButton(bool toggle) : AllOutputsButton(toggle)
{
    declareInput<&SimpleButton::onCaption>(caption, "TextToken");
}

void SimpleButton::onCaption(Ref<TextToken> token) { showCaption(token->value()); }

// ---- BaseIntlButton ----------------------------------------------------------------------------

BaseIntlButton::BaseIntlButton(bool toggle) : AllOutputsButton(toggle)
{
    declareInput<&BaseIntlButton::onDico>(dico, "DicoToken");
    dico->setAutoConnecting(true);
    declareInput<&BaseIntlButton::onCaptionId>(captionId, "TextToken");
}

void BaseIntlButton::onDico(Ref<DicoToken> token)
{
    IDictionary* dictionary = token.get();
    if (curDico.get() != dictionary)
        curDico = Ref<IDictionary>(dictionary);
    updateCaption();
}

void BaseIntlButton::onCaptionId(Ref<TextToken> token)
{
    const Str key = token->value();
    if (key == curKey.get())
        return;
    curKey = key;
    updateCaption();
}

void BaseIntlButton::updateCaption()
{
    Str text;
    if (curDico)
        curDico->translate(curKey.get(), text);
    showCaption(text);
}

// ---- PictureButton -----------------------------------------------------------------------------

PictureButton::PictureButton(bool toggle) : AllOutputsButton(toggle)
{
    declareInput<&PictureButton::onPicture>(picture, "ColorPicToken");
}

void PictureButton::onPicture(Ref<ColorPicToken> token)
{
    showOnWidget(&picture, [this, token] {
        if (WinPicture24* face = buttonWind->getFacePicture(token->getSize())) {
            copyColorPic(token, *face);
            // Shown at once rather than at the next press or paint.
            buttonWind->stale(buttonWind->handle());
        }
    });
}

// ---- toggles -----------------------------------------------------------------------------------

void setToggleState(ButtonProcessor& button, ButtonPD& pd, bool value)
{
    if (pd.pushed.get() == value)
        return;
    // A different state is exactly one toggle press.
    button.pressed(Point16{});
}

Toggle::Toggle() : SimpleButton(true) { declareInput<&Toggle::onSetVal>(setVal, "BooleanToken"); }

IntlToggle::IntlToggle() : BaseIntlButton(true) { declareInput<&IntlToggle::onSetVal>(setVal, "BooleanToken"); }

PicToggle::PicToggle() : PictureButton(true) { declareInput<&PicToggle::onSetVal>(setVal, "BooleanToken"); }

} // namespace vn
