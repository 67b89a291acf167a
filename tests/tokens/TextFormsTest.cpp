// The text forms of the value kinds as drivers print and read them, and what malformed text
// gives: the kind's fallback value, or a refusal, never a crash.
#include "core/Vandrel.h"
#include "tokens/ColorTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/FontTokens.h"
#include "tokens/KbdKeyTokens.h"
#include "tokens/RangeSizeTokens.h"
#include "tokens/SequenceTokens.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

using namespace vn;

namespace {

const TypeRef* typeNamed(const char* name)
{
    static std::map<std::string, Ref<TypeRef>> s_found;
    Ref<TypeRef>& entry = s_found[name];
    if (!entry)
        entry = getVandrel()->getTokenTypes()->find(name);
    return entry.get();
}

struct FormCase {
    const char* type;
    const char* input;
    const char* shown;   // nullptr: the text is refused
};

class TextFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(TextFormTest, ReadThenShown)
{
    const FormCase& each = GetParam();
    Ref<Token> token = tokenFromText(typeNamed(each.type), Str(each.input));
    if (!each.shown) {
        EXPECT_FALSE(token) << each.type << " accepted \"" << each.input << "\"";
        return;
    }
    ASSERT_TRUE(token) << each.type << " refused \"" << each.input << "\"";
    EXPECT_EQ(tokenToText(token), each.shown) << each.type << " from \"" << each.input << "\"";
}

const FormCase s_formCases[] = {
    // Colours: "r,g,b" bytes, each rounded and clamped.
    {"ColorToken", "255,128,0", "255,128,0"},
    {"ColorToken", "300, -4, 12.6", "255,0,13"},
    {"ColorToken", "garbage", "0,0,0"},
    {"ColorToken", "", "0,0,0"},
    // Ranges: "[ min ; max ]", the two first numbers, smaller first.
    {"RangeToken", "[ 2 ; -3.5 ]", "[ -3.5 ; 2 ]"},
    {"RangeToken", "7", "[ 7 ; 7 ]"},
    {"RangeToken", "none", "[ 0 ; 0 ]"},
    {"RangeToken", "1e3,2e-1", "[ 0.2 ; 1000 ]"},
    // Sizes: "w x h", rounded and clamped to 0..10000; one number gives a square.
    {"SizeToken", "640 x 480", "640 x 480"},
    {"SizeToken", "12.5", "13 x 13"},
    {"SizeToken", "99999 x -5", "10000 x 0"},
    {"SizeToken", "x 5", "0 x 5"},
    // Keyboard keys: a character or "#code"; scan code and flag stay -1 / false.
    {"KbdKeyToken", "a", "A"},
    {"KbdKeyToken", "#112", "#112"},
    {"KbdKeyToken", "#", "#0"},
    {"KbdKeyToken", "", "#0"},
    {"KbdKeyToken", "7", "7"},
    {"KbdKeyToken", "?", "?"},
    // Fonts: face, size, flags.
    {"FontToken", "Times New Roman, 12, bold, Italic", "Times New Roman, 12, Bold, Italic"},
    {"FontToken", "Courier,9,StrikeThrough,Underline", "Courier, 9, Underline, StrikeThrough"},
    {"FontToken", "", nullptr},
    {"FontToken", "Arial, 12, Heavy", nullptr},
    // Sequences: "[" elements joined by " | " "]".
    {"TextSeqToken", "[a | b c | ]", "[a | b c | ]"},
    {"TextSeqToken", "[]", "[]"},
    {"TextSeqToken", "  [x]  ", "[x]"},
    {"TextSeqToken", "a | b", nullptr},
    {"TextSeqToken", "[", nullptr},
    {"TextSeqToken", "", nullptr},
    {"BooleanSeqToken", "[True | false | x | TRUE]", "[True | False | False | True]"},
    {"BooleanSeqToken", "[]", "[]"},
    {"BooleanSeqToken", "True", nullptr},
    // Dictionaries: their lines joined the same way.
    {"DicoToken", "[? \t\"def\" | hi \t\"salut\" | yes \t\"oui\"]", "[? \t\"def\" | hi \t\"salut\" | yes \t\"oui\"]"},
    {"DicoToken", "[hi salut | a \"x\" | a \"y\"]", "[hi \t\"\" | a \t\"x\"]"},
    {"DicoToken", "[]", "[]"},
    {"DicoToken", "c:\\no\\such\\dico.txt", "[]"},   // a file name; no such file: no lines
    // Enumerated options: a choice's name; anything else is refused.
    {"BorderStyleToken", "ClientEdge", "ClientEdge"},
    {"BorderStyleToken", "frame", nullptr},
    {"PositionerToken", "Max", "Max"},
    {"PlacementToken", "Left", "Left"},
    {"PlacementToken", "Middle", nullptr},
    {"PicMappingToken", "Tiled", "Tiled"},
    // Read-only defaults ignore the text.
    {"ButtonStyleToken", "anything", "Default Button Style"},
    {"BackgroundToken", "x", "Null Background"},
    // Named files and events are kept as given.
    {"ColorPicToken", "pictures\\face.bmp", "pictures\\face.bmp"},
    {"RegionsToken", "areas.txt", "areas.txt"},
    {"EventObjToken", "\"vn-text-form-event\"", "vn-text-form-event"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, TextFormTest, ::testing::ValuesIn(s_formCases));

TEST(TextFormsTest, ColourTextGoesThroughBytes)
{
    Ref<ColorVarTk> color = makeObj<ColorVarTk>(1.0f, 0.5f, -2.0f);
    EXPECT_EQ(color->getText(), "255,128,0");
    float rgb[3];
    color->getRGB(rgb);
    EXPECT_EQ(rgb[2], -2.0f);   // kept unclamped
    ASSERT_TRUE(color->setText("0,51,255"));
    color->getRGB(rgb);
    EXPECT_FLOAT_EQ(rgb[0], 0.0f);
    EXPECT_FLOAT_EQ(rgb[1], 0.2f);
    EXPECT_FLOAT_EQ(rgb[2], 1.0f);
}

TEST(TextFormsTest, KeyTextsShowScanCodeAndExtendedFlag)
{
    struct Case {
        int32_t key, scan;
        bool extended;
        const char* text;
    } cases[] = {{65, 30, false, "A (30)"}, {112, 59, false, "#112 (59)"}, {17, 29, true, "#17 Ext (29)"},
                 {65, -1, false, "A"},      {-1, 30, true, "?"}};
    for (const Case& each : cases)
        EXPECT_EQ(makeObj<KbdKeyTk>(each.key, each.scan, each.extended)->getText(), each.text);
    EXPECT_EQ(makeObj<NullKbdKey>()->getText(), "?");
    // Setting the text changes the key code only.
    Ref<KbdKeyVarTk> key = makeObj<KbdKeyVarTk>(65, 30, true);
    ASSERT_TRUE(key->setText("#13abc"));
    EXPECT_EQ(key->getKCode(), 13);
    EXPECT_EQ(key->getSCode(), 30);
    EXPECT_TRUE(key->isExtended());
}

TEST(TextFormsTest, ElementsHoldingTheSeparatorSplitOnReading)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    sequence->append("a | b");
    Str text = textSeqToText(sequence);
    EXPECT_EQ(text, "[a | b]");
    Ref<TextSequence> back = textSeqFromText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 2);
    EXPECT_EQ(textSeqToText(Ref<TextSequence>()), "[]");
}

TEST(TextFormsTest, RefusedTextLeavesTheValueUnchanged)
{
    Ref<FontVarTk> font = makeObj<FontVarTk>();
    EXPECT_FALSE(font->setText("Arial, 10, Bold, Wide"));
    EXPECT_EQ(font->getText(), "Arial, 18");
    Ref<NullTextSeqTk> sequence = makeObj<NullTextSeqTk>();
    Ref<TextSequence> before = sequence->value();
    EXPECT_FALSE(sequence->setTextForm("no brackets"));
    EXPECT_EQ(sequence->value().get(), before.get());
}

} // namespace
