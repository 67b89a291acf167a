// Every registered value token type: name, display text, position, default token class, the
// default token's text form, its round trip through the text form and through text object files.
#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vn;

namespace {

struct TokenTypeCase {
    const char* type;
    const char* display;
    const char* defaultClass;
    const char* defaultText;
};

const TokenTypeCase s_tokenTypes[] = {
    {"StatelessToken", "Signal", "StatelessToken", "signal"},
    {"UnknownToken", "Unknown", "UnknownToken", "UnknownToken"},
    {"BooleanToken", "Boolean", "BoolVarTk", "False"},
    {"IntegerToken", "Integer", "IntVarTk", "0"},
    {"RealToken", "Real", "RealVarTk", "0"},
    {"TextToken", "Text", "TextVarTk", ""},
    {"ColorToken", "Color", "ColorVarTk", "0,0,0"},
    {"DicoToken", "Dictionary", "DicoVarTk", "[]"},
    {"FontToken", "Font", "FontVarTk", "Arial, 18"},
    {"MonoPicToken", "Monochrome Picture", "NullMonoPicToken", "0 x 0"},
    {"ColorPicToken", "Color Picture", "ColorPicVarTk", ""},
    {"BorderStyleToken", "Border Style", "BorderStyleVarTk", "Frame"},
    {"ButtonStyleToken", "Button Style", "ButtonStyleDefaultTk", "Default Button Style"},
    {"ListBoxStyleToken", "ListBox Style", "ListBoxStyleDefaultTk", "Default ListBox Style"},
    {"TabStripStyleToken", "Tab Strip Style", "TabStripStyleDefaultTk", "Default Tab Strip Style"},
    {"PositionerToken", "Positioner", "PositionerVarTk", "Center"},
    {"RangeToken", "Range", "RangeVarTk", "[ 0 ; 1 ]"},
    {"RegionsToken", "Regions", "RegionsVarTk", ""},
    {"SizeToken", "Size", "SizeVarTk", "0 x 0"},
    {"TextSeqToken", "Sequence of Text", "NullTextSeqTk", "[]"},
    {"BooleanSeqToken", "Sequence of Boolean", "NullBoolSeqTk", "[]"},
    {"KbdKeyToken", "Keyboard Key", "KbdKeyVarTk", "?"},
    {"LabelStyleToken", "Label Style", "LabelStyleDefaultTk", "Default Label Style"},
    {"EditStyleToken", "Edit Style", "EditStyleDefaultTk", "Default Edit Style"},
    {"WidgetLookToken", "Widget Look", "WidgetLookDefaultTk", "Default Widget Look"},
    {"ActiveXToken", "ActiveX Control", "NullActiveX", ""},
    {"EventObjToken", "Event Object", "EventObjVarTk", ""},
    {"SliderStyleToken", "Slider Style", "SliderStyleDefaultTk", "Default Slider Style"},
    {"PlacementToken", "Placement", "PlacementVarTk", "Top"},
    {"PicMappingToken", "Picture Mapping", "PicMappingVarTk", "Simple"},
    {"BackgroundToken", "Background", "NullBackground", "Null Background"},
    {"WiringStyleToken", "Wiring Style", "WiringStyleDefaultTk", "Default Wiring Style (Vandrel IDE)"},
    {"ObjToken", "ZDK Object", "ObjTk", ""},
    {"SkinToken", "Skin", "SkinDefaultTk", "Default Skin"},
    {"AttitudeToken", "Attitude", "AttitudeVarTk", "0,0,0"},
    {"UniverseToken", "Tovek Universe", "NullUni", "NullUni"},
    {"ObjectToken", "Tovek Object", "NullObj", "NullObj"},
    {"PanPicToken", "Panoramic Picture", "NullPanPic", "Null Panoramic Picture"},
};

class TokenTypesTest : public ::testing::TestWithParam<int> {};

TEST(TokenTypesTableTest, TheFirstTypesAreExactlyTheTableInOrder)
{
    Ref<TypeSequence> types = getVandrel()->getTokenTypes();
    int count = int(std::size(s_tokenTypes));
    ASSERT_GE(types->size(), count);
    for (int position = 1; position <= count; ++position) {
        Str name;
        types->typeNameAt(position, name);
        EXPECT_EQ(name, s_tokenTypes[position - 1].type) << "position " << position;
    }
}

TEST_P(TokenTypesTest, RegisteredWithDisplayTextAndDefaultClass)
{
    const TokenTypeCase& each = s_tokenTypes[GetParam()];
    Ref<TypeRef> entry = getVandrel()->getTokenTypes()->find(each.type);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->description(), each.display);
    EXPECT_EQ(entry->category(), "");
    EXPECT_EQ(entry->maxInstances(), -1);
    EXPECT_EQ(entry->maxInstancesPerScreen(), -1);
    ASSERT_NE(entry->propertyType(), nullptr);
    EXPECT_STREQ(entry->propertyType()->name(), each.defaultClass);
    // The port type is found by name; apart from the two valueless types it makes nothing.
    Type* portType = findType(each.type);
    ASSERT_NE(portType, nullptr);
    if (std::string(each.type) != "StatelessToken" && std::string(each.type) != "UnknownToken") {
        EXPECT_FALSE(portType->isConcrete());
    }
}

TEST_P(TokenTypesTest, DefaultTokenShowsItsValueAndReadsItBack)
{
    const TokenTypeCase& each = s_tokenTypes[GetParam()];
    Ref<TypeRef> entry = getVandrel()->getTokenTypes()->find(each.type);
    ASSERT_TRUE(entry);
    Ref<Token> token = refCast<Token>(Ref<Obj>(entry->propertyType()->create()));
    ASSERT_TRUE(token) << each.defaultClass;
    EXPECT_STREQ(token->getType()->name(), each.defaultClass);
    Str text = tokenToText(token);
    EXPECT_EQ(text, each.defaultText);
    Ref<Token> again = tokenFromText(entry.get(), text);
    ASSERT_TRUE(again) << each.type;
    EXPECT_NE(again.get(), token.get());
    EXPECT_EQ(tokenToText(again), text);
}

TEST_P(TokenTypesTest, DefaultTokenRoundTripsThroughATextObjectFile)
{
    const TokenTypeCase& each = s_tokenTypes[GetParam()];
    Ref<Obj> made = createObjOfType(each.defaultClass);
    ASSERT_TRUE(made);
    std::ostringstream out;
    saveObj(made, out);
    std::istringstream in(out.str());
    Ref<Token> loaded = refCast<Token>(loadObj(in));
    ASSERT_TRUE(loaded) << out.str();
    EXPECT_STREQ(loaded->getType()->name(), each.defaultClass);
    EXPECT_EQ(tokenToText(loaded), each.defaultText);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TokenTypesTest, ::testing::Range(0, int(std::size(s_tokenTypes))),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(s_tokenTypes[info.param].type); });

} // namespace
