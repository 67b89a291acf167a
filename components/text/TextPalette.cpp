// The palette entries of the text, sequence and dictionary processors, one row per class in
// palette order (kept in one file so that the order does not depend on the order in which
// files are initialised).
#include "components/text/BoolToTextSeq.h"
#include "components/text/DicoConversions.h"
#include "components/text/SequenceIterators.h"
#include "components/text/SequenceMakers.h"
#include "components/text/SequenceQueries.h"
#include "components/text/TextFunctions.h"
#include "components/text/TextSeqAccess.h"
#include "components/text/Translators.h"
#include "core/Vandrel.h"

namespace vn {

namespace {

struct PaletteRow {
    Type* type;
    const char* category;
    const char* description;
};

template <class X>
PaletteRow row(const char* category, const char* description)
{
    return PaletteRow{X::LocalType::instance(), category, description};
}

struct TextPaletteRegistration {
    TextPaletteRegistration()
    {
        const char* const booleans = "Boolean Seq.";
        const char* const texts = "Text Sequences";
        const char* const international = "Internationalization";
        const PaletteRow rows[] = {
            row<BoolSeqSize>(booleans, "Nr of Elements in \"seq\""),
            row<BoolSeqIsEmpty>(booleans, "Is \"seq\" Empty ?"),
            row<BoolSeqNotEmpty>(booleans, "Is \"seq\" Not Empty ?"),
            row<BoolSeqIncludes>(booleans, "Is \"seq\" Including \"elt\" ?"),
            row<BoolSeqCount>(booleans, "Nr of occurences of \"elt\" in \"seq\""),
            row<BoolSeqEq>(booleans, "Is \"seq1\" the same as \"seq2\" ?"),
            row<BoolSeqMaker>(booleans, "Sequence of Boolean Maker"),
            row<BoolSeqIterate>(booleans, "Sequence of Boolean Iterator"),
            row<TextSeqSize>(texts, "Nr of Elements in \"seq\""),
            row<TextSeqAt>(texts, "i-th element in \"seq\""),
            row<TextSeqAtEv>(texts, "i-th element in \"seq\""),
            row<TextSeqIsEmpty>(texts, "Is \"seq\" Empty ?"),
            row<TextSeqNotEmpty>(texts, "Is \"seq\" Not Empty ?"),
            row<TextSeqIncludes>(texts, "Is \"seq\" Including \"elt\" ?"),
            row<TextSeqCount>(texts, "Nr of occurences of \"elt\" in \"seq\""),
            row<TextSeqCompare>(texts, "Compare \"elt\" with texts in \"seq\""),
            row<TextSeqIncludesAll>(texts, "Is \"seq1\" including \"seq2\" ?"),
            row<TextSeqEq>(texts, "Is \"seq1\" the same as \"seq2\" ?"),
            row<TextSeqMaker>(texts, "Sequence of Text Maker"),
            row<BoolToTextSeq>(texts, "Boolean Sequence => Text Sequence"),
            row<TextSeqIterate>(texts, "Sequence of Text Iterator"),
            row<DicoMaker>(international, "Dictionary Maker"),
            row<TextSeqToDico>(international, "Sequence of Text => Dictionary"),
            row<DicoToTextSeq>(international, "Dictionary => Sequence of Text"),
            row<Translator>(international, "Forward Translator"),
            row<EvTranslator>(international, "Forward Event Translator (temporary)"),
            row<BackTranslator>(international, "Reverse Translator"),
            row<TextUpcase>("Texts", "Convert to Upper Case"),
            row<TextLowcase>("Texts", "Convert to Lower Case"),
            row<TextConcat>("Texts", "a + b"),
            row<TextLength>("Texts", "Nr of Characters in \"a\""),
        };
        Vandrel* manager = getVandrel();
        for (const PaletteRow& each : rows)
            TypeRegistrar(&manager->catalogue(), manager->plugObjTypes(), each.type, Str(each.category),
                          Str(each.description), nullptr, -1, -1);
    }
};

const TextPaletteRegistration s_textPaletteRegistration;

} // namespace

} // namespace vn
