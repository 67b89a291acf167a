#include "components/widgets/lamps/Lamps.h"

#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "ui/PicPool.h"

namespace vn {

// ---- BaseLED -----------------------------------------------------------------------------------

PicPool& BaseLED::picturePool() { return sharedLedPicPool(); }

void BaseLED::redraw()
{
    plat::WindowHandle pane = getPane();
    if (!pane)
        return;
    eraseBackground();
    Picture24* picture = picturePool().getPicture(Str(isOn() ? "RED_LED" : "GREEN_LED"));
    if (!picture)
        return;
    plat::Rect client;
    plat::clientRect(pane, client);
    const Dims size = picture->getDims();
    // Centred, at negative offsets when the picture is larger than the pane.
    const int32_t x = (client.width() - size.width) / 2;
    const int32_t y = (client.height() - size.height) / 2;
    plat::WindowContext context(pane);
    TrueDisplay::drawPicture(picture, {0, 0}, PosDims{int16_t(x), int16_t(y), size.width, size.height}, context.dc());
}

// ---- BooleanLED, LED, EvLED --------------------------------------------------------------------

void BooleanLED::onValue(Ref<BooleanToken> token)
{
    const bool value = token->value();
    if (value == onState.get())
        return;
    onState = value;
    redraw();
}

LED::LED() { declareInput<&BooleanLED::onValue>(on, "BooleanToken"); }

EvLED::EvLED() { declareInput<&BooleanLED::onValue>(setVal, "BooleanToken"); }

// ---- BaseAlarm, Alarm --------------------------------------------------------------------------

BaseAlarm::BaseAlarm() { declareInput<&BaseAlarm::onSetSignal>(set, "StatelessToken"); }

void BaseAlarm::onSetSignal()
{
    onSet();
    turnedOn = true;
    redraw();
}

void BaseAlarm::turnOff()
{
    turnedOn = false;
    redraw();
}

Alarm::Alarm() { declareInput<&BaseAlarm::turnOff>(reset, "StatelessToken"); }

} // namespace vn
