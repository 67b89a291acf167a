// The registration of every value token type, in one table so that the order of the token
// type catalogue does not depend on the order in which files are initialised.
#include "core/TypeRegistry.h"
#include "tokens/BasicTokens.h"
#include "tokens/ColorTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/FontTokens.h"
#include "tokens/IdeTokens.h"
#include "tokens/KbdKeyTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/PictureTokens.h"
#include "tokens/RangeSizeTokens.h"
#include "tokens/RegionsTokens.h"
#include "tokens/SceneTokens.h"
#include "tokens/SequenceTokens.h"
#include "tokens/SkinTokens.h"
#include "tokens/StyleTokens.h"

namespace vn {

namespace {

// One registered token type: its record, display text and default token class.
struct TokenTypeRow {
    Type* type;
    const char* display;
    Type* defaultClass;
};

template <class TokenType, class DefaultClass>
TokenTypeRow row(const char* display)
{
    return TokenTypeRow{TokenType::LocalType::instance(), display, DefaultClass::LocalType::instance()};
}

struct TokenTypeRegistration {
    TokenTypeRegistration()
    {
        const TokenTypeRow rows[] = {
            row<StatelessToken, StatelessToken>("Signal"),
            row<UnknownToken, UnknownToken>("Unknown"),
            row<BooleanToken, BoolVarTk>("Boolean"),
            row<IntegerToken, IntVarTk>("Integer"),
            row<RealToken, RealVarTk>("Real"),
            row<TextToken, TextVarTk>("Text"),
            row<ColorToken, ColorVarTk>("Color"),
            row<DicoToken, DicoVarTk>("Dictionary"),
            row<FontToken, FontVarTk>("Font"),
            row<MonoPicToken, NullMonoPicToken>("Monochrome Picture"),
            row<ColorPicToken, ColorPicVarTk>("Color Picture"),
            row<BorderStyleToken, BorderStyleVarTk>("Border Style"),
            row<ButtonStyleToken, ButtonStyleDefaultTk>("Button Style"),
            row<ListBoxStyleToken, ListBoxStyleDefaultTk>("ListBox Style"),
            row<TabStripStyleToken, TabStripStyleDefaultTk>("Tab Strip Style"),
            row<PositionerToken, PositionerVarTk>("Positioner"),
            row<RangeToken, RangeVarTk>("Range"),
            row<RegionsToken, RegionsVarTk>("Regions"),
            row<SizeToken, SizeVarTk>("Size"),
            row<TextSeqToken, NullTextSeqTk>("Sequence of Text"),
            row<BooleanSeqToken, NullBoolSeqTk>("Sequence of Boolean"),
            row<KbdKeyToken, KbdKeyVarTk>("Keyboard Key"),
            row<LabelStyleToken, LabelStyleDefaultTk>("Label Style"),
            row<EditStyleToken, EditStyleDefaultTk>("Edit Style"),
            row<WidgetLookToken, WidgetLookDefaultTk>("Widget Look"),
            row<ActiveXToken, NullActiveX>("ActiveX Control"),
            row<EventObjToken, EventObjVarTk>("Event Object"),
            row<SliderStyleToken, SliderStyleDefaultTk>("Slider Style"),
            row<PlacementToken, PlacementVarTk>("Placement"),
            row<PicMappingToken, PicMappingVarTk>("Picture Mapping"),
            row<BackgroundToken, NullBackground>("Background"),
            row<WiringStyleToken, WiringStyleDefaultTk>("Wiring Style"),
            row<ObjToken, ObjTk>("ZDK Object"),
            // Kinds whose values the style and 3D layers make.
            row<SkinToken, SkinDefaultTk>("Skin"),
            row<AttitudeToken, AttitudeVarTk>("Attitude"),
            row<UniverseToken, NullUni>("Tovek Universe"),
            row<ObjectToken, NullObj>("Tovek Object"),
            row<PanPicToken, NullPanPic>("Panoramic Picture"),
        };
        Ref<TypeSequence> tokenTypes = TypeCatalogue::instance().getTokenTypes();
        for (const TokenTypeRow& each : rows)
            TypeRegistrar(nullptr, tokenTypes, each.type, Str(), Str(each.display), each.defaultClass, -1, -1);
    }
};

const TokenTypeRegistration s_tokenTypeRegistration;

} // namespace

} // namespace vn
