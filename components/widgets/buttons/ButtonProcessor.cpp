#include "components/widgets/buttons/ButtonProcessor.h"

#include "core/Vandrel.h"
#include "platform/gui/Paint.h"

namespace vn {

ButtonProcessor::ButtonProcessor(bool toggle) : UIProcessor(true), isToggle(toggle)
{
    declareInput<&ButtonProcessor::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&ButtonProcessor::onStyle>(style, "ButtonStyleToken");
    style->setAutoConnecting(true);
    pd = makeObj<ButtonPD>();
}

ButtonProcessor::~ButtonProcessor() = default;

void ButtonProcessor::createWidget(plat::WindowHandle host, const plat::Rect& inner)
{
    buttonWind = std::make_unique<ButtonWind>(host, Ref<IButtonController>(this), inner);
    markNoDrag(buttonWind->handle());
}

void ButtonProcessor::placeWidget(const plat::Rect& inner)
{
    if (buttonWind)
        buttonWind->moveWindowToRect(inner);
}

void ButtonProcessor::destroyWindow()
{
    buttonWind.reset();
    widgetGone();
}

Ref<Obj> ButtonProcessor::getProjectData()
{
    if (!isToggle)
        return Ref<Obj>();
    return Ref<Obj>(pd.get());
}

void ButtonProcessor::setProjectData(const Ref<Obj>& data)
{
    if (auto* stored = dynamic_cast<ButtonPD*>(data.get()); stored && stored != pd.get())
        pd = Ref<ButtonPD>(stored);
    showPushed();
    onStateChanged();
}

void ButtonProcessor::refresh()
{
    UIProcessor::refresh();
    if (buttonWind && testAndSetFlag(&buttonWind->upToDate)) {
        plat::WindowContext context(buttonWind->handle());
        buttonWind->draw(context.dc());
    }
}

bool ButtonProcessor::pressed(Point16)
{
    if (isToggle) {
        pd->pushed = !pd->pushed.get();
    } else {
        if (pd->pushed.get())
            return true;
        pd->pushed = true;
    }
    stateChanged();
    return pd->pushed.get();
}

void ButtonProcessor::released(Point16)
{
    if (isToggle || !pd->pushed.get())
        return;
    pd->pushed = false;
    stateChanged();
}

void ButtonProcessor::stateChanged()
{
    Ref<ButtonPD> keep = pd;   // the handlers downstream may replace pd
    const bool now = keep->pushed.get();
    keep->notifyChanged();
    showPushed();
    onStateChanged();
    if (now)
        onDown();
    else
        onUp();
}

void ButtonProcessor::showPushed()
{
    showOnWidget(&pd, [this] { buttonWind->setPushed(pd->pushed.get()); });
}

void ButtonProcessor::showCaption(const Str& text)
{
    showOnWidget(&buttonWind, [this, text] { buttonWind->setCaption(text); });
}

void ButtonProcessor::onLook(Ref<WidgetLookToken> token)
{
    Ref<IWidgetLook> shades = token->getLook();
    showOnWidget(&look, [this, shades] { buttonWind->setLook(shades); });
}

void ButtonProcessor::onStyle(Ref<ButtonStyleToken> token)
{
    Ref<IButtonStyle> buttonStyle(token.get());
    showOnWidget(&style, [this, buttonStyle] { buttonWind->setStyle(buttonStyle); });
}

// ---- AllOutputsButton --------------------------------------------------------------------------

AllOutputsButton::AllOutputsButton(bool toggle) : ButtonProcessor(toggle)
{
    declareOutput(down, "StatelessToken");
    declareOutput(up, "StatelessToken");
    declareOutput(isPushed, "BooleanToken");
}

void AllOutputsButton::afterKeyStroke() { isPushed->emit(makeObj<BoolTk>(pd->pushed.get())); }

void AllOutputsButton::onDown() { down->emit(makeObj<StatelessToken>()); }

void AllOutputsButton::onUp() { up->emit(makeObj<StatelessToken>()); }

} // namespace vn
