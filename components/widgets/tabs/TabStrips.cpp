#include "components/widgets/tabs/TabStrips.h"

#include "control/FireCommands.h"
#include "core/DueViews.h"
#include "core/ValueText.h"
#include "core/Vandrel.h"
#include "platform/gui/Input.h"
#include "platform/gui/Window.h"
#include "ui/DDrawWrapper.h"
#include "ui/GdiHelpers.h"

namespace vn {

namespace {
constexpr char captionsKind = 0;   // what showOnWidget keeps: the captions
} // namespace

TabStripProcessor::TabStripProcessor() : UIProcessor(false)
{
    declareInput<&TabStripProcessor::onHintsIds>(hintsIds, "TextSeqToken");
    declareInput<&TabStripProcessor::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&TabStripProcessor::onStyle>(style, "TabStripStyleToken");
    style->setAutoConnecting(true);
    declareInput<&TabStripProcessor::onBackCol>(backCol, "ColorToken");
    declareInput<&TabStripProcessor::onPlacement>(placement, "PlacementToken");
    declareInput<&TabStripProcessor::onEnabled>(enabled, "BooleanSeqToken");
    declareInput<&TabStripProcessor::onPrevTab>(prevTab, "StatelessToken");
    declareInput<&TabStripProcessor::onNextTab>(nextTab, "StatelessToken");
    declareOutput(curTab, "IntegerToken");
    pd = makeObj<TabStripPD>();
    // The button face of the moment the strip is made.
    const FloatColor face = getBtnFaceColor();
    backCol->setDefaultToken(makeObj<ColorVarTk>(face.data()));
}

TabStripProcessor::~TabStripProcessor() { m_turns.close(); }

void TabStripProcessor::beforeDestroy()
{
    m_turns.close();
    UIProcessor::beforeDestroy();
}

void TabStripProcessor::createWidget(plat::WindowHandle host, const plat::Rect& inner)
{
    m_window = std::make_unique<TabStripWind>(host, Ref<ITabStripController>(this), inner);
    markNoDrag(m_window->handle());
}

void TabStripProcessor::placeWidget(const plat::Rect& inner)
{
    if (m_window)
        plat::moveWindow(m_window->handle(), inner, true);
}

void TabStripProcessor::setCaptions(const Ref<TextSequence>& captions)
{
    showOnWidget(&captionsKind, [this, captions] { m_window->setTexts(captions); });
}

void TabStripProcessor::setProjectData(const Ref<Obj>& data)
{
    if (auto* stored = dynamic_cast<TabStripPD*>(data.get()); stored && stored != pd.get())
        pd = Ref<TabStripPD>(stored);
}

void TabStripProcessor::refresh()
{
    UIProcessor::refresh();
    if (!m_window)
        return;
    CDirectDraw* directDraw = acquireDirectDraw();
    if (!directDraw) {
        dueViews::mark(hostWindow);   // the shared object stayed busy: the strip waits for the next pass
        return;
    }
    // A repaint that leaves a disabled tab may fire the page text and end with this processor
    // gone; nothing of it is touched afterwards.
    TabStripWind* window = m_window.get();
    window->drawOnSurface(*directDraw);
    releaseDirectDraw();
}

void TabStripProcessor::onIdle(bool)
{
    if (m_restored)
        return;
    m_restored = true;
    if (m_window)
        m_window->selectTab(pd->curTabNum.get());
}

bool TabStripProcessor::getHintText(Str& out)
{
    if (!m_hints || !m_window)
        return false;
    plat::Point cursor = plat::cursorPosition();
    plat::Rect rect;
    plat::windowRect(m_window->handle(), rect);
    const int32_t tab = m_window->findTabAt({cursor.x - rect.left, cursor.y - rect.top});
    if (tab == -1)
        return false;
    Ref<TextElt> hint = m_hints->elts.at(tab);
    if (!hint)
        return false;
    out = hint->str.get();
    return !out.isEmpty();
}

void TabStripProcessor::tabSelected(int32_t tab)
{
    Ref<TabStripPD> data = pd;
    if (data->curTabNum.get() != tab) {
        data->curTabNum = tab;
        data->notifyChanged();
    }
    m_turns.runInTurn([](void* strip, std::any& value) { static_cast<TabStripProcessor*>(strip)->firePage(std::any_cast<int32_t>(value)); },
                      this, tab);
}

void TabStripProcessor::firePage(int32_t tab)
{
    WeakRef<TabStripProcessor> self(this);   // emptied when the host's handler destroys the control
    Ref<FireTextCmd> fire = makeObj<FireTextCmd>(static_cast<IScriptSinkOwner*>(this), Str("Page") + intToText(tab - 1));
    fire->execute();
    if (!self)
        return;   // the control is gone: nothing more comes from it
    emitCurTab();
}

void TabStripProcessor::emitCurTab()
{
    if (m_window)
        curTab->emit(makeObj<IntTk>(m_window->getCurTab()));
}

void TabStripProcessor::onHintsIds(Ref<TextSeqToken> token) { m_hints = token->getSeq(); }

void TabStripProcessor::onLook(Ref<WidgetLookToken> token)
{
    Ref<IWidgetLook> shades = token->getLook();
    showOnWidget(&look, [this, shades] { m_window->setLook(shades); });
}

void TabStripProcessor::onStyle(Ref<TabStripStyleToken> token)
{
    Ref<ITabStripStyle> tabStyle(token.get());
    showOnWidget(&style, [this, tabStyle] { m_window->setStyle(tabStyle); });
}

void TabStripProcessor::onBackCol(Ref<ColorToken> token)
{
    const Col24 color = token->toCol24();
    showOnWidget(&backCol, [this, color] { m_window->setBackColor(color); });
}

void TabStripProcessor::onPlacement(Ref<PlacementToken> token)
{
    auto where = token->getPlacement();
    showOnWidget(&placement, [this, where] { m_window->setPlacement(where); });
}

void TabStripProcessor::onEnabled(Ref<BooleanSeqToken> token)
{
    Ref<BooleanSequence> states = token->value();
    showOnWidget(&enabled, [this, states] { m_window->setEnabled(states); });
}

void TabStripProcessor::onPrevTab()
{
    if (m_window)
        m_window->selectPrevTab();
}

void TabStripProcessor::onNextTab()
{
    if (m_window)
        m_window->selectNextTab();
}

// ---- TabStrip -----------------------------------------------------------------------------

TabStrip::TabStrip() { declareInput<&TabStrip::onCaptions>(captions, "TextSeqToken"); }

void TabStrip::onCaptions(Ref<TextSeqToken> token) { setCaptions(token->getSeq()); }

// ---- IntlTabStrip -------------------------------------------------------------------------

IntlTabStrip::IntlTabStrip()
{
    declareInput<&IntlTabStrip::onDico>(dico, "DicoToken");
    dico->setAutoConnecting(true);
    declareInput<&IntlTabStrip::onCaptionsIds>(captionsIds, "TextSeqToken");
}

void IntlTabStrip::onDico(Ref<DicoToken> token)
{
    if (curDico.get() != static_cast<IDictionary*>(token.get()))
        curDico = Ref<IDictionary>(token.get());
    translateCaptions();
}

void IntlTabStrip::onCaptionsIds(Ref<TextSeqToken> token)
{
    Ref<TextSequence> keys = token->getSeq();
    if (curTextsKeys.get() != keys.get())
        curTextsKeys = keys;
    translateCaptions();
}

void IntlTabStrip::translateCaptions()
{
    if (!curDico || !curTextsKeys)
        return;
    Ref<TextSequence> translated = makeObj<TextSequence>();
    for (TextElt* key : curTextsKeys->elts) {
        Str image;
        if (curDico->translate(key->str.get(), image))
            translated->append(image);
    }
    setCaptions(translated);
}

} // namespace vn
