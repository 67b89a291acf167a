#include "components/widgets/gauges/TextSeqSelector.h"

namespace vn {

TextSeqSelector::TextSeqSelector(bool sorted) : UIProcessor(true), m_sorted(sorted)
{
    declareInput<&TextSeqSelector::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&TextSeqSelector::onStyle>(style, "ListBoxStyleToken");
    style->setAutoConnecting(true);
    declareInput<&TextSeqSelector::onSeq>(seq, "TextSeqToken");
    declareInput<&TextSeqSelector::onSetSel>(setSel, "TextToken");
    declareOutput(selChg, "TextToken");
    declareOutput(selDoubleClik, "TextToken");
}

TextSeqSelector::~TextSeqSelector() = default;

void TextSeqSelector::createWidget(plat::WindowHandle host, const plat::Rect& inner)
{
    m_listWind = std::make_unique<ListBoxWind>(host, inner, Ref<IListBoxEventHandler>(this), true, false, m_sorted);
}

void TextSeqSelector::placeWidget(const plat::Rect& inner)
{
    if (m_listWind)
        m_listWind->moveToRect(inner);
}

void TextSeqSelector::onLook(Ref<WidgetLookToken> token)
{
    setLook(token->getLook());
}

void TextSeqSelector::onStyle(Ref<ListBoxStyleToken> token)
{
    curStyle = Ref<IListBoxStyle>(token.get());
    setFrameStyle(Ref<IFramedWidgetStyle>(curStyle.get()));
    if (m_listWind)
        m_listWind->setStyle(Ref<IListBoxStyle>(curStyle.get()));
}

void TextSeqSelector::onSeq(Ref<TextSeqToken> token)
{
    if (m_listWind)
        m_listWind->setItems(token->value());
}

void TextSeqSelector::onSetSel(Ref<TextToken> token)
{
    if (m_listWind)
        m_listWind->selectText(token->value());
}

void TextSeqSelector::selectionChanged(const Str& text)
{
    selChg->emit(Ref<Token>(makeObj<TextTk>(text).get()));
}

void TextSeqSelector::doubleClicked(const Str& text)
{
    selDoubleClik->emit(Ref<Token>(makeObj<TextTk>(text).get()));
}

} // namespace vn
