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
    Ref<IListBoxStyle> listStyle(curStyle.get());
    showOnWidget(&style, [this, listStyle] { m_listWind->setStyle(listStyle); });
}

void TextSeqSelector::onSeq(Ref<TextSeqToken> token)
{
    Ref<TextSequence> items = token->value();
    showOnWidget(&seq, [this, items] { m_listWind->setItems(items); });
}

void TextSeqSelector::onSetSel(Ref<TextToken> token)
{
    const Str text = token->value();
    showOnWidget(&setSel, [this, text] { m_listWind->selectText(text); });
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
