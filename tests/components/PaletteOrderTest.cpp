// The order of the component families in the palette: the categories of all families in order of
// first appearance, every category that two families share row by row, and the table set that
// puts the families' tables in order whatever order they arrive in.
#include "core/PaletteRows.h"
#include "core/Vandrel.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace vn;

// Every category of the families, in the order in which the palette first shows each.
const char* const s_familyCategories[] = {
    "Active X Bridges", "Active X Controls", "Tesk",                                       // script bridges
    "Logic / Boolean", "Basic Constants", "Hexa", "Bascules", "Counters", "Value Generators",  // logic
    "Arithmetic / Integer", "Logic / Bitwise", "Math", "Arithmetic / Real", "Signal Generators",
    "Boolean Seq.", "Text Sequences", "Internationalization",                             // sequence widgets
    "Texts",                                                                              // text
    "Buttons",                                                                            // buttons
    "Basic Displays", "Basic Editors",                                                    // displays
    "Gauges", "Icons",                                                                    // gauges and icons
    "Labels",                                                                             // labels
    "Keyboard",                                                                           // keyboard
    "Panels",                                                                             // lamps
    "Sliders", "Tabs", "UI Navigation",                                                   // sliders, tabs, navigators
    "Colors", "Ranges", "Sizes", "Converters / Basic", "Converters / Spec",              // conversion
    "UI Style",                                                                           // styles
    "Message Boxes", "Dialogs", "Project", "Sounds", "Registry", "Files", "IPC",         // system
    "System", "System Info",
    "Pictures", "Readers <T>", "Tools",                                                   // pictures
    "Quantities & Units",                                                                 // quantities
    "Switches <T>", "Data Muxes <T>", "Event Muxes <T>", "Relays <T>", "EvRelays <T>",      // generic
    "Samplers <T>", "Signalers <T>", "Holders  <T>", "Event Makers <T>", "Watchers <T>",
    "Dumpers <T>", "Spies <T>", "Writers <T>",
    "Tovek",                                                                              // universe processors
    "Panoramic Pictures", "Debug",                                                        // panoramic pictures
};

struct SharedCategory {
    const char* category;
    std::vector<std::string> rows;   // "TYPE | DESCRIPTION" in palette order
};

// The categories in which rows of two families meet.
const SharedCategory s_shared[] = {
    {"Hexa",
     {
         "HexaConstant | Integer Constant (hexadecimal)",   // logic
         "HexaDisplay | Integer Display (hexadecimal)",     // displays
         "HexaEdit | Integer Editor (hexadecimal)",
         "HexaIntToText | Integer => Text (hexadecimal)",   // conversion
         "HexaTextToInt | Text (hexadecimal) => Integer",
     }},
    {"Boolean Seq.",
     {
         "BoolSeqDisplay | Sequence of Boolean Display",   // sequence widgets
         "BoolSeqConst | Sequence of Boolean Constant",
         "BoolSeqEdit | Sequence of Boolean Editor",
         "BoolSeqSize | Nr of Elements in \"seq\"",   // text
         "BoolSeqIsEmpty | Is \"seq\" Empty ?",
         "BoolSeqNotEmpty | Is \"seq\" Not Empty ?",
         "BoolSeqIncludes | Is \"seq\" Including \"elt\" ?",
         "BoolSeqCount | Nr of occurences of \"elt\" in \"seq\"",
         "BoolSeqEq | Is \"seq1\" the same as \"seq2\" ?",
         "BoolSeqMaker | Sequence of Boolean Maker",
         "BoolSeqIterate | Sequence of Boolean Iterator",
     }},
    {"Text Sequences",
     {
         "TextSeqDisplay | Sequence of Text Display",   // sequence widgets
         "TextSeqConst | Sequence of Text Constant",
         "TextSeqEdit | Sequence of Text Editor",
         "TextSeqSize | Nr of Elements in \"seq\"",   // text
         "TextSeqAt | i-th element in \"seq\"",
         "TextSeqAtEv | i-th element in \"seq\"",
         "TextSeqIsEmpty | Is \"seq\" Empty ?",
         "TextSeqNotEmpty | Is \"seq\" Not Empty ?",
         "TextSeqIncludes | Is \"seq\" Including \"elt\" ?",
         "TextSeqCount | Nr of occurences of \"elt\" in \"seq\"",
         "TextSeqCompare | Compare \"elt\" with texts in \"seq\"",
         "TextSeqIncludesAll | Is \"seq1\" including \"seq2\" ?",
         "TextSeqEq | Is \"seq1\" the same as \"seq2\" ?",
         "TextSeqSelect | Select Elements in \"seq\"",   // selectors
         "TextSeqSelectSorted | Select Elements in \"seq\" (alphabetically sorted)",
         "TextSeqMaker | Sequence of Text Maker",   // text, after the selectors
         "BoolToTextSeq | Boolean Sequence => Text Sequence",
         "TextSeqIterate | Sequence of Text Iterator",
     }},
    {"Internationalization",
     {
         "DicoDisplay | Dictionary Display",   // sequence widgets
         "DicoConst | Dictionary Constant",
         "DicoEdit | Dictionary Editor",
         "DicoMaker | Dictionary Maker",   // text
         "TextSeqToDico | Sequence of Text => Dictionary",
         "DicoToTextSeq | Dictionary => Sequence of Text",
         "Translator | Forward Translator",
         "EvTranslator | Forward Event Translator (temporary)",
         "BackTranslator | Reverse Translator",
     }},
};

std::vector<std::string> goldenCategories() { return {std::begin(s_familyCategories), std::end(s_familyCategories)}; }

bool isFamilyCategory(const std::string& category)
{
    return std::find(std::begin(s_familyCategories), std::end(s_familyCategories), category) !=
           std::end(s_familyCategories);
}

TEST(PaletteOrder, CategoriesOfTheFamiliesInOrderOfFirstAppearance)
{
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    std::vector<std::string> seen;
    for (TypeRef* entry : palette->elts) {
        std::string category = entry->category().c_str();
        if (isFamilyCategory(category) && std::find(seen.begin(), seen.end(), category) == seen.end())
            seen.push_back(category);
    }
    EXPECT_EQ(seen, goldenCategories()) << "in the processor types";

    // The category list that the palette offers follows the same order.
    std::vector<std::string> listed;
    for (const Str& name : getVandrel()->listCategoryNames())
        if (isFamilyCategory(name.c_str()))
            listed.push_back(name.c_str());
    EXPECT_EQ(listed, goldenCategories()) << "in the category list";
}

TEST(PaletteOrder, TheFamiliesRowsStandTogetherWithNothingElseAmongThem)
{
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    int first = 0;
    int last = 0;
    int count = 0;
    for (int position = 1; position <= palette->size(); ++position) {
        if (!isFamilyCategory(palette->at(position)->category().c_str()))
            continue;
        first = first ? first : position;
        last = position;
        ++count;
    }
    ASSERT_GT(count, 0);
    EXPECT_EQ(last - first + 1, count);
}

TEST(PaletteOrder, SharedCategoriesRowByRow)
{
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    for (const SharedCategory& shared : s_shared) {
        std::vector<std::string> found;
        for (TypeRef* entry : palette->elts)
            if (entry->category() == Str(shared.category))
                found.push_back(std::string(entry->typeName().c_str()) + " | " + entry->description().c_str());
        EXPECT_EQ(found, shared.rows) << shared.category;
    }
}

TEST(PaletteOrder, ASecondTableOfAFamilyIsRefusedAndLogged)
{
    vn::testing::FatalLogCapture log;
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    int size = palette->size();
    size_t categories = getVandrel()->listCategoryNames().size();
    const PaletteRow again[] = {
        {palette->at(1)->type(), "Refused Family Rows", "a row given twice"},
    };
    registerPaletteRows(PaletteFamily::Logic, again);
    EXPECT_EQ(palette->size(), size);
    EXPECT_EQ(getVandrel()->listCategoryNames().size(), categories);
    std::vector<std::string> lines = log.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "palette rows refused: unknown family or a second table");
}

// --- the table set ---------------------------------------------------------------------------

// Distinct rows told apart by their description; the type is not looked at.
PaletteRow row(const char* description) { return PaletteRow{nullptr, "Category", description}; }

std::vector<std::string> descriptions(const std::vector<PaletteRow>& rows)
{
    std::vector<std::string> out;
    for (const PaletteRow& each : rows)
        out.push_back(each.description);
    return out;
}

TEST(PaletteTableSet, AnyArrivalOrderGivesFamilyOrderThenTableOrder)
{
    const PaletteRow family0[] = {row("a1"), row("a2")};
    const PaletteRow family2[] = {row("c1")};
    const PaletteRow family1[] = {row("b1"), row("b2"), row("b3")};
    const std::vector<std::span<const PaletteRow>> tables{family0, family1, family2};
    const std::vector<std::string> expected{"a1", "a2", "b1", "b2", "b3", "c1"};

    std::vector<int> arrival{0, 1, 2};
    do {
        PaletteTableSet set(3);
        for (size_t index = 0; index < arrival.size(); ++index) {
            EXPECT_FALSE(set.isComplete());
            EXPECT_TRUE(set.takeRows().empty()) << "nothing before every family is in";
            EXPECT_TRUE(set.add(arrival[index], tables[arrival[index]]));
        }
        EXPECT_TRUE(set.isComplete());
        EXPECT_EQ(descriptions(set.takeRows()), expected)
            << "arrival " << arrival[0] << arrival[1] << arrival[2];
        EXPECT_TRUE(set.takeRows().empty()) << "the rows are handed on once";
    } while (std::next_permutation(arrival.begin(), arrival.end()));
}

TEST(PaletteTableSet, RefusesUnknownFamiliesAndSecondTables)
{
    const PaletteRow first[] = {row("first")};
    const PaletteRow second[] = {row("second")};
    PaletteTableSet set(2);
    EXPECT_FALSE(set.add(-1, first));
    EXPECT_FALSE(set.add(2, first));
    EXPECT_TRUE(set.add(1, first));
    EXPECT_FALSE(set.add(1, second)) << "the first table stays";
    EXPECT_FALSE(set.isComplete()) << "a refused table completes nothing";
    EXPECT_TRUE(set.add(0, {}));
    EXPECT_TRUE(set.isComplete()) << "an empty table counts";
    EXPECT_EQ(descriptions(set.takeRows()), std::vector<std::string>{"first"});
    EXPECT_FALSE(set.add(0, second)) << "also after the rows were taken";
    EXPECT_TRUE(set.takeRows().empty());
}

TEST(PaletteTableSet, NoFamiliesIsCompleteAndEmpty)
{
    for (int count : {0, -3}) {
        PaletteTableSet set(count);
        EXPECT_TRUE(set.isComplete()) << count;
        EXPECT_TRUE(set.takeRows().empty()) << count;
        EXPECT_FALSE(set.add(0, {})) << count;
    }
}

} // namespace
