// Carriers holding values other than the defaults keep them through text object files.
#include "core/ObjectFile.h"
#include "tokens/ColorTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/FontTokens.h"
#include "tokens/IdeTokens.h"
#include "tokens/KbdKeyTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/RangeSizeTokens.h"
#include "tokens/SceneTokens.h"
#include "tokens/SequenceTokens.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace vn;

namespace {

Ref<TextSequence> texts(std::initializer_list<const char*> items)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* item : items)
        sequence->append(item);
    return sequence;
}

struct CarrierCase {
    const char* name;
    std::function<Ref<Token>()> make;
    const char* text;
};

class CarrierRoundTripTest : public ::testing::TestWithParam<CarrierCase> {};

TEST_P(CarrierRoundTripTest, SameClassAndTextAfterLoading)
{
    const CarrierCase& each = GetParam();
    Ref<Token> token = each.make();
    EXPECT_EQ(tokenToText(token), each.text);
    std::ostringstream out;
    saveObj(token, out);
    std::istringstream in(out.str());
    Ref<Token> loaded = refCast<Token>(loadObj(in));
    ASSERT_TRUE(loaded) << out.str();
    EXPECT_NE(loaded.get(), token.get());
    EXPECT_STREQ(loaded->getType()->name(), token->getType()->name());
    EXPECT_EQ(tokenToText(loaded), each.text) << out.str();
}

const CarrierCase s_carriers[] = {
    {"Color", [] { return Ref<Token>(makeObj<ColorTk>(1.0f, 0.5f, 0.0f).get()); }, "255,128,0"},
    {"Range", [] { return Ref<Token>(makeObj<RangeTk>(DRange{-2.5, 3}).get()); }, "[ -2.5 ; 3 ]"},
    {"Size", [] { return Ref<Token>(makeObj<SizeTk>(int16_t(4), int16_t(-5)).get()); }, "4 x -5"},
    {"Key", [] { return Ref<Token>(makeObj<KbdKeyTk>(17, 29, true).get()); }, "#17 Ext (29)"},
    {"Font", [] { return Ref<Token>(makeObj<FontTk>(Str("Times"), 12, true, false, false, true).get()); },
     "Times, 12, Bold, StrikeThrough"},
    {"TextSeq", [] { return Ref<Token>(makeObj<TextSeqTk>(texts({"a", "b c", ""})).get()); }, "[a | b c | ]"},
    {"BoolSeq",
     [] {
         Ref<BooleanSequence> flags = makeObj<BooleanSequence>();
         flags->append(true);
         flags->append(false);
         return Ref<Token>(makeObj<BoolSeqTk>(flags).get());
     },
     "[True | False]"},
    {"MapDico",
     [] {
         Ref<MapDico> dico = makeObj<MapDico>();
         dico->add("hi", "salut");
         dico->setDefaultImg("?");
         return Ref<Token>(dico.get());
     },
     "[? \t\"?\" | hi \t\"salut\"]"},
    {"NullDico", [] { return Ref<Token>(makeObj<NullDico>().get()); }, "[NullDico]"},
    {"BorderStyle", [] { return Ref<Token>(makeObj<BorderStyleVarTk>(Str("None")).get()); }, "None"},
    {"Positioner", [] { return Ref<Token>(makeObj<PositionerVarTk>(Str("Max")).get()); }, "Max"},
    {"Control", [] { return Ref<Token>(makeObj<ActiveXTk>(Str("{00000000-1111}"), Dims{3, 4}).get()); }, "{00000000-1111}"},
    {"Attitude", [] { return Ref<Token>(makeObj<AttitudeVarTk>(Vect3{0.5f, -1.0f, 2.0f}).get()); }, "0.5,-1,2"},
    {"Object", [] { return Ref<Token>(makeObj<ObjTk>(Ref<Obj>(makeObj<ColorTk>(0.f, 0.f, 0.f).get())).get()); }, "ColorTk"},
};

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierRoundTripTest, ::testing::ValuesIn(s_carriers),
                         [](const ::testing::TestParamInfo<CarrierCase>& info) { return std::string(info.param.name); });

} // namespace
