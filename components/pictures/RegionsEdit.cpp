#include "components/pictures/RegionsEdit.h"

#include "components/pictures/PictureSupport.h"
#include "core/Exceptions.h"
#include "platform/gui/Paint.h"

namespace vn {

RegionsEdit::RegionsEdit()
{
    declareInput<&RegionsEdit::onPicture>(picture, "ColorPicToken");
    declareInput<&RegionsEdit::onName>(name, "TextToken");
    declareInput<&RegionsEdit::onClear>(clear, "StatelessToken");
    declareInput<&RegionsEdit::onNewRegion>(newRegion, "StatelessToken");
    declareInput<&RegionsEdit::onPrevRegion>(prevRegion, "StatelessToken");
    declareInput<&RegionsEdit::onNextRegion>(nextRegion, "StatelessToken");
    declareInput<&RegionsEdit::onSetVal>(setVal, "RegionsToken");
    declareOutput(val, "RegionsToken");
    name->setDefaultToken(makeObj<TextVarTk>(Str("NoName")));
    // One list holding one region without a name, as "clear" makes it, but nothing emitted.
    curRegions = makeObj<ConcreteRegions>();
    appendRegion();
}

ConcreteRegions& RegionsEdit::list()
{
    auto* regions = dynamic_cast<ConcreteRegions*>(curRegions.get());
    if (!regions)
        throwUndefined("Regions");
    return *regions;
}

void RegionsEdit::appendRegion()
{
    Ref<PolyRegion> region = makeObj<PolyRegion>(m_name);
    list().elts.append(Ref<IRegion>(region.get()));
    curRg = region;
}

void RegionsEdit::onPicture(Ref<ColorPicToken> token) { showColorPicZoomed(token, Col24(255, 255, 255), 0.5f, kZoom); }

void RegionsEdit::onName(Ref<TextToken> token)
{
    m_name = token->value();
    curRg->setName(m_name);
    redrawChecked();
    sendVal();
}

void RegionsEdit::onClear()
{
    curRegions = makeObj<ConcreteRegions>();
    appendRegion();
    redrawChecked();
    sendVal();
}

void RegionsEdit::onNewRegion()
{
    appendRegion();
    redrawChecked();
    sendVal();
}

void RegionsEdit::stepRegion(int step)
{
    ConcreteRegions& regions = list();
    const int at = regions.elts.indexOf(curRg.get());
    if (at != -1)
        if (auto* region = dynamic_cast<PolyRegion*>(regions.elts.at(at + step).get()))
            curRg = Ref<PolyRegion>(region);
    redrawChecked();
}

void RegionsEdit::onSetVal(Ref<RegionsToken> token)
{
    curRegions = token->value();
    ConcreteRegions& regions = list();   // an empty reference raises here, curRg unchanged
    curRg = Ref<PolyRegion>(dynamic_cast<PolyRegion*>(regions.elts.first().get()));
    redrawChecked();
    sendVal();
}

void RegionsEdit::onMouseDown(MousePoint point)
{
    curRg->addPoint(makeObj<PointConst>(float(point.x) / 2.0f, float(point.y) / 2.0f));
    redrawChecked();
    sendVal();
}

void RegionsEdit::redraw()
{
    PicDisplay::redraw();
    auto* regions = dynamic_cast<ConcreteRegions*>(curRegions.get());
    const plat::WindowHandle pane = getPane();
    if (!regions || !pane)
        return;
    plat::WindowContext context(pane);
    for (IRegion* region : regions->elts)
        region->draw(region == static_cast<IRegion*>(curRg.get()) ? Col24(255, 0, 0) : Col24(0, 0, 0), float(kZoom), context.dc());
}

void RegionsEdit::redrawChecked()
{
    redraw();
    list();
}

void RegionsEdit::sendVal() { val->emit(newToken<RegionsTk>(Ref<Regions>(curRegions.get()))); }

} // namespace vn
