#include "components/widgets/labels/LabelProcessors.h"

namespace vn {

namespace {
constexpr char captionKind = 0;   // what showOnWidget keeps: the caption
} // namespace

// ---- LabelProcessor ----------------------------------------------------------------------------

LabelProcessor::LabelProcessor(Inputs inputs) : UIProcessor(inputs == Inputs::HintLookAndStyle)
{
    if (inputs == Inputs::None)
        return;
    declareInput<&LabelProcessor::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&LabelProcessor::onStyle>(style, "LabelStyleToken");
    style->setAutoConnecting(true);
}

LabelProcessor::~LabelProcessor() = default;

void LabelProcessor::createWidget(plat::WindowHandle host, const plat::Rect& inner)
{
    m_window = makeWindow(host, inner);
    if (curStyle)
        m_window->setStyle(Ref<ILabelStyle>(curStyle.get()));
}

void LabelProcessor::placeWidget(const plat::Rect& inner)
{
    if (m_window)
        m_window->moveTo(inner);
}

void LabelProcessor::destroyWindow()
{
    m_window.reset();
    widgetGone();
}

void LabelProcessor::refresh()
{
    UIProcessor::refresh();
    if (m_window)
        m_window->paint();
}

void LabelProcessor::onLook(Ref<WidgetLookToken> token) { setLook(token->getLook()); }

void LabelProcessor::onStyle(Ref<LabelStyleToken> token)
{
    if (static_cast<ILabelStyle*>(token.get()) != curStyle.get())
        curStyle = Ref<ILabelStyle>(token.get());
    Ref<ILabelStyle> held(curStyle.get());
    setFrameStyle(Ref<IFramedWidgetStyle>(held.get()));
    if (m_window)
        m_window->setStyle(held);
}

// ---- CaptionLabel ------------------------------------------------------------------------------

std::unique_ptr<LabelWindowBase> CaptionLabel::makeWindow(plat::WindowHandle host, const plat::Rect& inner)
{
    return std::make_unique<LabelWind>(host, Ref<IClickable>(this), inner);
}

void CaptionLabel::showCaption(const Str& text)
{
    showOnWidget(&captionKind, [this, text] { labelWind()->setCaption(text); });
}

void CaptionLabel::showTranslation(IDictionary& dictionary, const Str& key)
{
    Str translation;
    dictionary.translate(key, translation);
    showCaption(translation);
}

} // namespace vn
