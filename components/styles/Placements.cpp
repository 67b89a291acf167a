#include "components/styles/Placements.h"

#include "components/styles/OptionChoices.h"

namespace vn {

Ref<NamedSeq> makePlacementSeq()
{
    return makeChoiceList(makeObj<TopPlacement>(), makeObj<BottomPlacement>(), makeObj<LeftPlacement>(),
                          makeObj<RightPlacement>());
}

} // namespace vn
