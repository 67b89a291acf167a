#include "tokens/StyleOptions.h"

#include <atomic>
#include <initializer_list>

namespace vn {

namespace {

std::atomic<ChoiceListBuilder> s_builders[4];

Ref<NamedSeq> plainChoices(std::initializer_list<const char*> names)
{
    Ref<NamedSeq> choices = makeObj<NamedSeq>();
    for (const char* name : names)
        choices->elts.append(static_cast<INamed*>(makeObj<NamedChoice>(Str(name)).get()));
    return choices;
}

Ref<NamedSeq> build(OptionFamily family, std::initializer_list<const char*> names)
{
    if (ChoiceListBuilder builder = s_builders[int(family)].load())
        return builder();
    return plainChoices(names);
}

} // namespace

void setChoiceListBuilder(OptionFamily family, ChoiceListBuilder builder) { s_builders[int(family)].store(builder); }

Ref<NamedSeq> makeBorderStyleSeq()
{
    return build(OptionFamily::borderStyle, {"None", "Frame", "DlgModalFrame", "ClientEdge"});
}

Ref<NamedSeq> makePositionerSeq() { return build(OptionFamily::positioner, {"Min", "Center", "Max"}); }

Ref<NamedSeq> makePicMappingSeq() { return build(OptionFamily::picMapping, {"Simple", "Centered", "Tiled"}); }

Ref<NamedSeq> makePlacementSeq() { return build(OptionFamily::placement, {"Top", "Bottom", "Left", "Right"}); }

} // namespace vn
