#include "components/widgets/gauges/Icons.h"

#include "tokens/BasicTokens.h"
#include "ui/BmpReader.h"

namespace vn {

// ---- ColPicDisplay ----------------------------------------------------------------------------

void ColPicDisplay::showDictionaryPicture(IDictionary& dictionary, const Str& pictureId)
{
    Str fileName;
    dictionary.translate(pictureId, fileName);
    Picture24* read = loadPictureFile(fileName);
    auto* picture = dynamic_cast<WinPicture24*>(read);
    if (read && !picture)
        delete read;   // not a picture the display can hold: shown as none
    setBuffer(picture);
}

// ---- SimpleIcon -------------------------------------------------------------------------------

SimpleIcon::SimpleIcon()
{
    declareOutput(click, "StatelessToken");
}

void SimpleIcon::onMouseDown(MousePoint)
{
    click->emit(Ref<Token>(makeObj<StatelessToken>().get()));
}

// ---- MultiRegionsIcon -------------------------------------------------------------------------

MultiRegionsIcon::MultiRegionsIcon()
{
    declareInput<&MultiRegionsIcon::onRegions>(regions, "RegionsToken");
    declareOutput(curRegion, "TextToken");
    declareOutput(select, "TextToken");
}

void MultiRegionsIcon::onRegions(Ref<RegionsToken> token)
{
    Ref<Regions> value = token->value();
    if (value.get() != lastRegions.get())
        lastRegions = value;
}

Ref<IRegion> MultiRegionsIcon::regionAt(MousePoint point)
{
    auto* held = dynamic_cast<ConcreteRegions*>(lastRegions.get());
    if (!held)
        return Ref<IRegion>();
    for (IRegion* region : held->elts)
        if (region && region->contains(float(point.x), float(point.y)))
            return Ref<IRegion>(region);
    return Ref<IRegion>();
}

void MultiRegionsIcon::onMouseDown(MousePoint point)
{
    Str name;
    if (Ref<IRegion> region = regionAt(point))
        name = region->getName();
    select->emit(Ref<Token>(makeObj<TextTk>(name).get()));
}

void MultiRegionsIcon::onMouseMove(MousePoint point)
{
    Ref<IRegion> region = regionAt(point);
    if (region.get() != curRg.get())
        curRg = region;
    Str name;
    if (IRegion* current = curRg.get())
        name = current->getName();
    curRegion->emit(Ref<Token>(makeObj<TextTk>(name).get()));
}

// ---- Icon, MultiIcon --------------------------------------------------------------------------

Icon::Icon()
{
    declareInput<&Icon::onPicture>(picture, "ColorPicToken");
}

void Icon::onPicture(Ref<ColorPicToken> token)
{
    showColorPic(token);
}

MultiIcon::MultiIcon()
{
    declareInput<&MultiIcon::onPicture>(picture, "ColorPicToken");
}

void MultiIcon::onPicture(Ref<ColorPicToken> token)
{
    showColorPic(token);
}

// ---- DicoIcon ---------------------------------------------------------------------------------

DicoIcon::DicoIcon()
{
    declareInput<&DicoIcon::onPicDico>(picDico, "DicoToken");
    declareInput<&DicoIcon::onPicId>(picId, "TextToken");
}

void DicoIcon::onPicDico(Ref<DicoToken> token)
{
    if (static_cast<IDictionary*>(token.get()) != curDico.get())
        curDico = Ref<IDictionary>(token.get());
    if (IDictionary* dictionary = curDico.get())
        showDictionaryPicture(*dictionary, m_curPicId);
}

void DicoIcon::onPicId(Ref<TextToken> token)
{
    m_curPicId = token->value();
    if (IDictionary* dictionary = curDico.get())
        showDictionaryPicture(*dictionary, m_curPicId);
}

// ---- DicoMultiIcon ----------------------------------------------------------------------------

DicoMultiIcon::DicoMultiIcon()
{
    declareInput<&DicoMultiIcon::onPicDico>(picDico, "DicoToken");
    declareInput<&DicoMultiIcon::onPicId>(picId, "TextToken");
    declareInput<&DicoMultiIcon::onHints>(hints, "DicoToken");
}

void DicoMultiIcon::onPicDico(Ref<DicoToken> token)
{
    if (static_cast<IDictionary*>(token.get()) != curDico.get())
        curDico = Ref<IDictionary>(token.get());
    if (IDictionary* dictionary = curDico.get())
        showDictionaryPicture(*dictionary, m_curPicId);
}

void DicoMultiIcon::onPicId(Ref<TextToken> token)
{
    m_curPicId = token->value();
    if (IDictionary* dictionary = curDico.get())
        showDictionaryPicture(*dictionary, m_curPicId);
}

void DicoMultiIcon::onHints(Ref<DicoToken> token)
{
    if (static_cast<IDictionary*>(token.get()) != curHintsDico.get())
        curHintsDico = Ref<IDictionary>(token.get());
}

bool DicoMultiIcon::getHintText(Str& text)
{
    IRegion* region = curRg.get();
    IDictionary* dictionary = curHintsDico.get();
    if (!region || !dictionary)
        return false;
    dictionary->translate(region->getName(), text);
    return true;
}

} // namespace vn
