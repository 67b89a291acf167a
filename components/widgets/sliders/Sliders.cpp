#include "components/widgets/sliders/Sliders.h"

#include "core/Vandrel.h"
#include "platform/gui/Window.h"

#include <algorithm>

namespace vn {

BaseSlider::BaseSlider() : UIProcessor(true)
{
    declareInput<&BaseSlider::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&BaseSlider::onKnobLook>(knobLook, "WidgetLookToken");
    knobLook->setAutoConnecting(true);
    declareInput<&BaseSlider::onStyle>(style, "SliderStyleToken");
    style->setAutoConnecting(true);
    declareInput<&BaseSlider::onRange>(range, "RangeToken");
    declareInput<&BaseSlider::onReversed>(reversed, "BooleanToken");
    declareInput<&BaseSlider::onSetPos>(setPos, "RealToken");
    declareOutput(pos, "RealToken");
    pd = makeObj<SliderPD>();
}

BaseSlider::~BaseSlider() = default;

void BaseSlider::createWidget(plat::WindowHandle host, const plat::Rect& inner)
{
    m_window = std::make_unique<ScrollBar>(host, inner, Ref<IScrollBarController>(this), isHorizontal());
    markNoDrag(m_window->handle());
}

void BaseSlider::placeWidget(const plat::Rect& inner)
{
    if (m_window)
        plat::moveWindow(m_window->handle(), inner, true);
}

void BaseSlider::setProjectData(const Ref<Obj>& data)
{
    if (auto* stored = dynamic_cast<SliderPD*>(data.get()); stored && stored != pd.get())
        pd = Ref<SliderPD>(stored);
    // A position beyond the bar (a source's or a file's) is taken as the nearest end, as the
    // knob shows it, so that pos never sends a value beyond the range.
    const float position = pd->value.get();
    const ProjectData::ValueRange bar = *pd->rangeOf("value");
    const float kept = position >= float(bar.low) ? std::min(position, float(bar.high)) : float(bar.low);
    if (kept != position)
        pd->value = kept;
    showOnWidget(&setPos, [this] { m_window->setPos(pd->value.get()); });
}

void BaseSlider::trackingChanged(bool tracking) { getVandrel()->setMouseTracking(tracking); }

void BaseSlider::positionChanged(float position)
{
    Ref<SliderPD> data = pd;   // the network behind pos may replace pd
    if (position == data->value.get())
        return;
    data->value = position;
    data->notifyChanged();
    emitPos();
}

void BaseSlider::refresh()
{
    UIProcessor::refresh();
    if (m_window)
        m_window->redraw();
}

RangeMapping BaseSlider::mapping() const
{
    RangeMapping map;
    map.set(unitRange(), m_range);
    return map;
}

void BaseSlider::emitPos()
{
    const RangeMapping map = mapping();
    float value = float(double(pd->value.get()) * map.ratio + map.offset);
    if (m_reversed)
        value = float((m_range.max + m_range.min) - double(value));
    pos->emit(makeObj<RealTk>(value));
}

void BaseSlider::onLook(Ref<WidgetLookToken> token)
{
    Ref<IWidgetLook> widgetLook = token->getLook();
    setLook(widgetLook);
    showOnWidget(&look, [this, widgetLook] { m_window->setLook(widgetLook); });
}

void BaseSlider::onKnobLook(Ref<WidgetLookToken> token)
{
    Ref<IWidgetLook> shades = token->getLook();
    showOnWidget(&knobLook, [this, shades] { m_window->setKnobLook(shades); });
}

void BaseSlider::onStyle(Ref<SliderStyleToken> token)
{
    if (curStyle.get() != static_cast<ISliderStyle*>(token.get()))
        curStyle = Ref<ISliderStyle>(token.get());
    setFrameStyle(Ref<IFramedWidgetStyle>(token.get()));
    Ref<ISliderStyle> sliderStyle(token.get());
    showOnWidget(&style, [this, sliderStyle] { m_window->setStyle(sliderStyle); });
}

void BaseSlider::onRange(Ref<RangeToken> token)
{
    m_range = token->getValue();
    emitPos();
}

void BaseSlider::onReversed(Ref<BooleanToken> token)
{
    m_reversed = token->getValue();
    emitPos();
}

void BaseSlider::onSetPos(Ref<RealToken> token)
{
    double value = token->getValue();
    if (m_reversed)
        value = (m_range.max + m_range.min) - value;
    const float knob = float(mapping().backward(value));
    showOnWidget(&setPos, [this, knob] { m_window->setPos(knob); });
}

} // namespace vn
