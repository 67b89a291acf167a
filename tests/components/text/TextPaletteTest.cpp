// The palette rows of the text, sequence and dictionary processors: type name, description and
// category, in palette order (two blocks, with the text-sequence selectors between them), and
// what can (and cannot) be made by name.
#include "TextTestSupport.h"

#include "components/PaletteGolden.h"

#include <iterator>
#include <span>

using namespace text_test;

namespace {

using Row = component_test::GoldenRow;

// Up to the text-sequence queries.
const Row s_goldenBeforeSelectors[] = {
    {"Boolean Seq.", "BoolSeqSize", "Nr of Elements in \"seq\""},
    {"Boolean Seq.", "BoolSeqIsEmpty", "Is \"seq\" Empty ?"},
    {"Boolean Seq.", "BoolSeqNotEmpty", "Is \"seq\" Not Empty ?"},
    {"Boolean Seq.", "BoolSeqIncludes", "Is \"seq\" Including \"elt\" ?"},
    {"Boolean Seq.", "BoolSeqCount", "Nr of occurences of \"elt\" in \"seq\""},
    {"Boolean Seq.", "BoolSeqEq", "Is \"seq1\" the same as \"seq2\" ?"},
    {"Boolean Seq.", "BoolSeqMaker", "Sequence of Boolean Maker"},
    {"Boolean Seq.", "BoolSeqIterate", "Sequence of Boolean Iterator"},
    {"Text Sequences", "TextSeqSize", "Nr of Elements in \"seq\""},
    {"Text Sequences", "TextSeqAt", "i-th element in \"seq\""},
    {"Text Sequences", "TextSeqAtEv", "i-th element in \"seq\""},
    {"Text Sequences", "TextSeqIsEmpty", "Is \"seq\" Empty ?"},
    {"Text Sequences", "TextSeqNotEmpty", "Is \"seq\" Not Empty ?"},
    {"Text Sequences", "TextSeqIncludes", "Is \"seq\" Including \"elt\" ?"},
    {"Text Sequences", "TextSeqCount", "Nr of occurences of \"elt\" in \"seq\""},
    {"Text Sequences", "TextSeqCompare", "Compare \"elt\" with texts in \"seq\""},
    {"Text Sequences", "TextSeqIncludesAll", "Is \"seq1\" including \"seq2\" ?"},
    {"Text Sequences", "TextSeqEq", "Is \"seq1\" the same as \"seq2\" ?"},
};

// From the text-sequence maker on, after the selectors.
const Row s_goldenAfterSelectors[] = {
    {"Text Sequences", "TextSeqMaker", "Sequence of Text Maker"},
    {"Text Sequences", "BoolToTextSeq", "Boolean Sequence => Text Sequence"},
    {"Text Sequences", "TextSeqIterate", "Sequence of Text Iterator"},
    {"Internationalization", "DicoMaker", "Dictionary Maker"},
    {"Internationalization", "TextSeqToDico", "Sequence of Text => Dictionary"},
    {"Internationalization", "DicoToTextSeq", "Dictionary => Sequence of Text"},
    {"Internationalization", "Translator", "Forward Translator"},
    {"Internationalization", "EvTranslator", "Forward Event Translator (temporary)"},
    {"Internationalization", "BackTranslator", "Reverse Translator"},
    {"Texts", "TextUpcase", "Convert to Upper Case"},
    {"Texts", "TextLowcase", "Convert to Lower Case"},
    {"Texts", "TextConcat", "a + b"},
    {"Texts", "TextLength", "Nr of Characters in \"a\""},
};

// The rows of another family that stand between the two blocks.
const char* const s_selectors[] = {"TextSeqSelect", "TextSeqSelectSorted"};

int palettePosition(const char* type)
{
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    for (int position = 1; position <= palette->size(); ++position)
        if (palette->at(position)->typeName() == Str(type))
            return position;
    return 0;
}

TEST(TextPalette, RowsOfTheFamilyInPaletteOrderInTwoBlocksAroundTheSelectors)
{
    component_test::expectPaletteBlock(s_goldenBeforeSelectors);
    component_test::expectPaletteBlock(s_goldenAfterSelectors);
    const int lastBefore = palettePosition(s_goldenBeforeSelectors[std::size(s_goldenBeforeSelectors) - 1].type);
    ASSERT_GT(lastBefore, 0);
    int position = lastBefore;
    for (const char* selector : s_selectors)
        EXPECT_EQ(palettePosition(selector), ++position) << selector;
    EXPECT_EQ(palettePosition(s_goldenAfterSelectors[0].type), position + 1);
}

TEST(TextPalette, EveryRowMakesItsClassByNameWithoutWidgetOrProjectData)
{
    TextNetwork network;
    for (std::span<const Row> block : {std::span<const Row>(s_goldenBeforeSelectors),
                                       std::span<const Row>(s_goldenAfterSelectors)})
        for (const Row& row : block) {
            Ref<Processor> made = network.add(row.type);
            EXPECT_STREQ(made->getType()->name(), row.type);
            EXPECT_FALSE(made->isWidget()) << row.type;
            EXPECT_FALSE(made->getProjectData()) << row.type;
        }
}

TEST(TextPalette, AbstractBasesAreNeitherInThePaletteNorMadeByName)
{
    const char* bases[] = {"TextFunction",   "SingleParamTextFunction", "TwoParamsTextFunction",
                           "BoolSeqBoolPro", "TextSeqBoolPro",          "BoolSeqAndBoolPro",
                           "TextSeqAndTextPro", "TwoBoolSeqsPro",       "TwoTextSeqsPro"};
    for (const char* base : bases) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(base), plat::WindowHandle());
        EXPECT_TRUE(!made || made->isDummy()) << base;
    }
}

struct PortsCase {
    const char* type;
    std::vector<std::string> inputs;   // name, with "~" before an event input and "A " before an auto-connecting one
    std::vector<std::string> outputs;  // name, with "~" before an event output
};

std::vector<std::string> describeInputs(const Ref<Processor>& processor)
{
    std::vector<std::string> all;
    for (InputPort* port : processor->inputs) {
        std::string name = port->getName().c_str();
        if (!port->isDataFlow())
            name = "~" + name;
        if (port->isAutoConnecting())
            name = "A " + name;
        all.push_back(name + ":" + port->getTokenType()->typeName().c_str());
    }
    return all;
}

std::vector<std::string> describeOutputs(const Ref<Processor>& processor)
{
    std::vector<std::string> all;
    for (OutputPort* port : processor->outputs) {
        std::string name = port->getName().c_str();
        if (!port->isDataFlow())
            name = "~" + name;
        all.push_back(name + ":" + port->getTokenType()->typeName().c_str());
    }
    return all;
}

TEST(TextPalette, PortsInDeclarationOrderWithFlowAndTokenType)
{
    const PortsCase cases[] = {
        {"BoolSeqSize", {"seq:BooleanSeqToken"}, {"res:IntegerToken"}},
        {"TextSeqNotEmpty", {"seq:TextSeqToken"}, {"res:BooleanToken"}},
        {"BoolSeqCount", {"seq:BooleanSeqToken", "elt:BooleanToken"}, {"res:IntegerToken"}},
        {"TextSeqCompare", {"seq:TextSeqToken", "elt:TextToken"}, {"res:BooleanSeqToken"}},
        {"TextSeqIncludesAll", {"seq1:TextSeqToken", "seq2:TextSeqToken"}, {"res:BooleanToken"}},
        {"BoolSeqEq", {"seq1:BooleanSeqToken", "seq2:BooleanSeqToken"}, {"res:BooleanToken"}},
        {"BoolSeqMaker", {"~prepend:BooleanToken", "~append:BooleanToken", "~clear:StatelessToken"}, {"seq:BooleanSeqToken"}},
        {"TextSeqMaker", {"~prepend:TextToken", "~append:TextToken", "~clear:StatelessToken"}, {"seq:TextSeqToken"}},
        {"BoolSeqIterate",
         {"seq:BooleanSeqToken", "~first:StatelessToken", "~prev:StatelessToken", "~next:StatelessToken",
          "~last:StatelessToken", "loop:BooleanToken"},
         {"cur:BooleanToken"}},
        {"TextSeqIterate",
         {"seq:TextSeqToken", "~first:StatelessToken", "~prev:StatelessToken", "~next:StatelessToken",
          "~last:StatelessToken", "loop:BooleanToken"},
         {"cur:TextToken"}},
        {"TextSeqAt", {"seq:TextSeqToken", "i:IntegerToken"}, {"res:TextToken"}},
        {"TextSeqAtEv", {"seq:TextSeqToken", "~i:IntegerToken"}, {"~res:TextToken"}},
        {"BoolToTextSeq", {"selSeq:BooleanSeqToken", "falseText:TextToken", "trueText:TextToken"}, {"res:TextSeqToken"}},
        {"DicoMaker", {"keys:TextSeqToken", "defs:TextSeqToken"}, {"dico:DicoToken"}},
        {"TextSeqToDico", {"tSeq:TextSeqToken"}, {"dico:DicoToken"}},
        {"DicoToTextSeq", {"dico:DicoToken"}, {"tSeq:TextSeqToken"}},
        {"Translator", {"A dico:DicoToken", "key:TextToken"}, {"def:TextToken"}},
        {"EvTranslator", {"A dico:DicoToken", "~key:TextToken"}, {"~def:TextToken"}},
        {"BackTranslator", {"A dico:DicoToken", "def:TextToken"}, {"key:TextToken"}},
        {"TextUpcase", {"a:TextToken"}, {"res:TextToken"}},
        {"TextConcat", {"a:TextToken", "b:TextToken"}, {"res:TextToken"}},
        {"TextLength", {"a:TextToken"}, {"len:IntegerToken"}},
    };
    TextNetwork network;
    for (const PortsCase& each : cases) {
        Ref<Processor> made = network.add(each.type);
        EXPECT_EQ(describeInputs(made), each.inputs) << each.type;
        EXPECT_EQ(describeOutputs(made), each.outputs) << each.type;
    }
}

} // namespace
