// Text sequence selectors: the texts of a sequence as the items of a list box. The selected text
// goes out on selChg when the user (or setSel) changes the selection, and on selDoubleClik when
// an item is double-clicked. TextSeqSelect keeps the sequence's order, TextSeqSelectSorted lets
// the list box sort its items. Tokens arriving while there is no list window are dropped.
#pragma once

#include "tokens/SequenceTokens.h"
#include "tokens/StyleTokens.h"
#include "tokens/OptionTokens.h"
#include "ui/ListBoxWind.h"
#include "ui/UIProcessor.h"
#include "ui/WidgetControllers.h"

#include <memory>

namespace vn {

class TextSeqSelector : public UIProcessor, public IListBoxEventHandler {
    VN_ABSTRACT_OBJ(TextSeqSelector)
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(style);
    VN_DATA_INPUT(seq);
    VN_EV_INPUT(setSel);
    VN_EV_OUTPUT(selDoubleClik);
    VN_EV_OUTPUT(selChg);
    VN_LINK(IListBoxStyle, curStyle);

public:
    ~TextSeqSelector() override;

    void onLook(Ref<WidgetLookToken> token);
    void onStyle(Ref<ListBoxStyleToken> token);
    void onSeq(Ref<TextSeqToken> token);
    void onSetSel(Ref<TextToken> token);

    void selectionChanged(const Str& text) override;
    void doubleClicked(const Str& text) override;

    ListBoxWind* listWindow() const { return m_listWind.get(); }
    bool isSorted() const { return m_sorted; }

protected:
    explicit TextSeqSelector(bool sorted);
    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;

private:
    bool m_sorted;
    std::unique_ptr<ListBoxWind> m_listWind;
};

class TextSeqSelect : public TextSeqSelector {
    VN_OBJ(TextSeqSelect)
public:
    TextSeqSelect() : TextSeqSelector(false) {}
};

class TextSeqSelectSorted : public TextSeqSelector {
    VN_OBJ(TextSeqSelectSorted)
public:
    TextSeqSelectSorted() : TextSeqSelector(true) {}
};

} // namespace vn
