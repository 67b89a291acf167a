// Tab strips: page navigators. A TabStripProcessor owns a TabStripWind (which lays the tabs out,
// paints them and keeps the current one) and is its controller: whenever a tab becomes current
// it fires its control's SendText event at once with "Page" and the tab's number counted from
// 0, so the host's handler has changed page when the click returns, then emits the number
// counted from 1 on curTab and keeps it as its project data (TabStripPD). The first idle pass
// after the control was made selects the kept tab again. The page text and curTab of a selection
// are the strip's turn on the hand-off (core/HandOff.h): run at once, unless the handler of an
// earlier selection is still running (its box open): then they come in order after it returns,
// so one handler never runs twice at once, whichever path selected the tab. TabStrip takes its captions as texts,
// IntlTabStrip as keys that a dictionary translates.
#pragma once

#include "control/ScriptInterfaces.h"
#include "core/HandOff.h"
#include "core/ProjectData.h"
#include "tokens/ColorTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/OptionTokens.h"
#include "tokens/SequenceTokens.h"
#include "tokens/StyleTokens.h"
#include "ui/TabStripWnd.h"
#include "ui/UIProcessor.h"

#include <memory>

namespace vn {

class TabStripPD : public ProjectData {
    VN_OBJ(TabStripPD)
    VN_ATOM(int32_t, curTabNum, 1);   // the current tab, counted from 1

    TabStripPD() = default;
};

class TabStripProcessor : public UIProcessor, public ITabStripController, public IScriptSinkOwner {
    VN_ABSTRACT_OBJ(TabStripProcessor)
public:
    VN_DATA_INPUT(hintsIds);
    VN_DATA_INPUT(look);
    VN_DATA_INPUT(style);
    VN_DATA_INPUT(backCol);
    VN_DATA_INPUT(placement);
    VN_DATA_INPUT(enabled);
    VN_EV_INPUT(prevTab);
    VN_EV_INPUT(nextTab);
    VN_DATA_OUTPUT(curTab);
    VN_LINK(TabStripPD, pd);

    ~TabStripProcessor() override;

    // The hint identifier of the tab under the mouse cursor, from the hint sequence.
    bool getHintText(Str& out) override;
    // The first call selects the kept tab (firing its page text); later calls do nothing.
    void onIdle(bool edited) override;
    Ref<Obj> getProjectData() override { return Ref<Obj>(pd.get()); }
    // A TabStripPD replaces pd; the window is left alone.
    void setProjectData(const Ref<Obj>& data) override;
    // The frame, then the strip through the shared direct-drawing object when it is out of date.
    void refresh() override;

    // pd follows (a change marks the control modified), then the page text and curTab, at once
    // or in their turn.
    void tabSelected(int32_t tab) override;
    // Discards the selections still waiting for their turn before the ports go.
    void beforeDestroy() override;
    IScriptSinks* getScriptSinks() override { return UIProcessor::getScriptSinks(); }

    TabStripWind* getStripWindow() const { return m_window.get(); }

protected:
    TabStripProcessor();

    void createWidget(plat::WindowHandle host, const plat::Rect& inner) override;
    void placeWidget(const plat::Rect& inner) override;
    // One tab per text of the sequence (the window keeps that very sequence object).
    void setCaptions(const Ref<TextSequence>& captions);

private:
    void onHintsIds(Ref<TextSeqToken> token);
    void onLook(Ref<WidgetLookToken> token);
    void onStyle(Ref<TabStripStyleToken> token);
    void onBackCol(Ref<ColorToken> token);
    void onPlacement(Ref<PlacementToken> token);
    void onEnabled(Ref<BooleanSeqToken> token);
    void onPrevTab();
    void onNextTab();
    void emitCurTab();
    // The page text of the tab, then curTab, unless the handler ends the control.
    void firePage(int32_t tab);

    std::unique_ptr<TabStripWind> m_window;
    HandOff::Source m_turns;
    Ref<TextSequence> m_hints;
    bool m_restored = false;
};

class TabStrip : public TabStripProcessor {
    VN_OBJ(TabStrip)
public:
    VN_DATA_INPUT(captions);

    TabStrip();

private:
    void onCaptions(Ref<TextSeqToken> token);
};

class IntlTabStrip : public TabStripProcessor {
    VN_OBJ(IntlTabStrip)
public:
    VN_DATA_INPUT(dico);
    VN_DATA_INPUT(captionsIds);
    VN_LINK(IDictionary, curDico);
    VN_LINK(TextSequence, curTextsKeys);   // the token's own sequence, not a copy

    IntlTabStrip();

private:
    void onDico(Ref<DicoToken> token);
    void onCaptionsIds(Ref<TextSeqToken> token);
    // New captions: each key that the dictionary translates, in order.
    void translateCaptions();
};

} // namespace vn
