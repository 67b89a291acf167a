// The label processors, and how their classes fit together.
//
// Every label is a UIProcessor that draws its text in a window of LabelWindows.h and hears the
// window's clicks (IClickable). LabelProcessor carries what they all share: the hint input,
// the auto-connecting look and style inputs and the style in force (curStyle), which serves
// twice, as the text's style and as the frame style drawn around the window. A label with a
// fixed look (the comment's SingleLabelX) is made without those inputs.
//
// CaptionLabel owns one LabelWind: the single labels, the living labels and the fixed-look
// labels. MultiLabels (LabelColumns.h) owns a MultiLabelsWind instead.
//
// Where the caption comes from is added by one of two mixins, with the same code for every
// kind of label:
//   TextCaption<Base>  the input `caption`: its text is shown (Label, LivingLabel, Comment);
//   KeyCaption<Base>   the inputs `dico` and `captionId`: the key is shown translated through
//                      the dictionary (IntlLabel, IntlLivingLabel). A new key is translated
//                      only when it differs from the current one; every dictionary token
//                      translates the current key again.
// Handlers only change the window's fields; the next refresh pass draws.
#pragma once

#include "components/widgets/labels/LabelWindows.h"
#include "tokens/BasicTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/OptionTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/UIProcessor.h"

#include <cstring>
#include <memory>

namespace vn {

class LabelProcessor : public UIProcessor, public IClickable {
    VN_ABSTRACT_OBJ(LabelProcessor)
public:
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(style);
    VN_LINK(ILabelStyle, curStyle);

    ~LabelProcessor() override;
    void destroyWindow() override;
    // The frame, then the window's text when it is out of date.
    void refresh() override;

    void onLook(Ref<WidgetLookToken> token);
    // Holds the token as the style (when another object), then frames and styles the window
    // with it, also when it is the same style again.
    void onStyle(Ref<LabelStyleToken> token);
    // Nothing, unless the label reports clicks.
    void clicked(plat::Point) override {}

protected:
    enum class Inputs { HintLookAndStyle, None };
    explicit LabelProcessor(Inputs inputs);

    // The label's window over the inner rectangle.
    virtual std::unique_ptr<LabelWindowBase> makeWindow(plat::WindowHandle host, const plat::Rect& inner) = 0;
    // The window, styled with the style in force if one arrived first.
    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;
    // Null until the widget was made.
    LabelWindowBase* window() const { return m_window.get(); }

private:
    std::unique_ptr<LabelWindowBase> m_window;
};

class CaptionLabel : public LabelProcessor {
    VN_ABSTRACT_OBJ(CaptionLabel)
public:
    // Null until the widget was made.
    LabelWind* labelWind() const { return static_cast<LabelWind*>(window()); }

    // The window's caption, repainted only when it changed (once the window exists, when it
    // comes before).
    void showCaption(const Str& text);
    // Shows what the dictionary gives for the key (its answer is not consulted).
    void showTranslation(IDictionary& dictionary, const Str& key);

protected:
    explicit CaptionLabel(Inputs inputs) : LabelProcessor(inputs) {}
    std::unique_ptr<LabelWindowBase> makeWindow(plat::WindowHandle host, const plat::Rect& inner) override;
};

template <class Base>
class TextCaption : public Base {
public:
    VN_DATA_INPUT(caption);

    TextCaption() { this->template declareInput<&TextCaption::onCaption>(caption, "TextToken"); }
    void onCaption(Ref<TextToken> token) { this->showCaption(token->value()); }
};

template <class Base>
class KeyCaption : public Base {
public:
    VN_DATA_INPUT(dico);
    VN_DATA_INPUT(captionId);
    VN_ATOM(Str, curKey);
    VN_LINK(IDictionary, curDico);

    KeyCaption()
    {
        this->template declareInput<&KeyCaption::onDico>(dico, "DicoToken");
        dico->setAutoConnecting(true);
        this->template declareInput<&KeyCaption::onCaptionId>(captionId, "TextToken");
    }
    void onDico(Ref<DicoToken> token)
    {
        if (token.get() != curDico.get())
            curDico = Ref<IDictionary>(token.get());
        if (IDictionary* dictionary = curDico.get())
            this->showTranslation(*dictionary, curKey.get());
    }
    void onCaptionId(Ref<TextToken> token)
    {
        const Str key = token->value();
        if (std::strcmp(key.c_str(), curKey.get().c_str()) == 0)
            return;
        curKey = key;
        if (IDictionary* dictionary = curDico.get())
            this->showTranslation(*dictionary, key);
    }
};

} // namespace vn
