#include "platform/gui/Metrics.h"

#include "platform/gui/Display.h"

namespace plat {

int32_t systemMetric(int32_t index)
{
    switch (index) {
    case sm::cxScreen: return displayScreenSize().cx;
    case sm::cyScreen: return displayScreenSize().cy;
    case sm::cxFullScreen: return displayScreenSize().cx;
    case sm::cyFullScreen: return displayScreenSize().cy - 18;
    case sm::cxVerticalScroll:
    case sm::cyHorizontalScroll:
    case sm::cyVerticalScroll:
    case sm::cxHorizontalScroll:
    case sm::cyVerticalThumb:
    case sm::cxHorizontalThumb: return 16;
    case sm::cyCaption: return 18;
    case sm::cyMenu: return 19;
    case sm::cxBorder:
    case sm::cyBorder: return 1;
    case sm::cxDialogFrame:
    case sm::cyDialogFrame: return 3;
    case sm::cxFrame:
    case sm::cyFrame: return 4;
    case sm::cxEdge:
    case sm::cyEdge: return 2;
    case sm::cxIcon:
    case sm::cyIcon:
    case sm::cxCursor:
    case sm::cyCursor: return 32;
    case sm::cxMinimum: return 112;
    case sm::cyMinimum: return 27;
    case sm::cxDoubleClick:
    case sm::cyDoubleClick: return 4;
    default: return 0;
    }
}

} // namespace plat
