// The palette entries of the text, sequence and dictionary processors, one row per class in
// palette order, in two tables: PaletteFamily::Text, after the sequence widgets, whose displays,
// constants and editors open the sequence categories, ends with the text-sequence queries; the
// text-sequence selectors follow them, and PaletteFamily::TextAfterSelectors goes on with the
// text-sequence maker and the rest.
#include "components/text/BoolToTextSeq.h"
#include "components/text/DicoConversions.h"
#include "components/text/SequenceIterators.h"
#include "components/text/SequenceMakers.h"
#include "components/text/SequenceQueries.h"
#include "components/text/TextFunctions.h"
#include "components/text/TextSeqAccess.h"
#include "components/text/Translators.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct TextPaletteRegistration {
    TextPaletteRegistration()
    {
        const char* const booleans = "Boolean Seq.";
        const char* const texts = "Text Sequences";
        const char* const international = "Internationalization";
        const PaletteRow rowsBeforeSelectors[] = {
            paletteRow<BoolSeqSize>(booleans, "Nr of Elements in \"seq\""),
            paletteRow<BoolSeqIsEmpty>(booleans, "Is \"seq\" Empty ?"),
            paletteRow<BoolSeqNotEmpty>(booleans, "Is \"seq\" Not Empty ?"),
            paletteRow<BoolSeqIncludes>(booleans, "Is \"seq\" Including \"elt\" ?"),
            paletteRow<BoolSeqCount>(booleans, "Nr of occurences of \"elt\" in \"seq\""),
            paletteRow<BoolSeqEq>(booleans, "Is \"seq1\" the same as \"seq2\" ?"),
            paletteRow<BoolSeqMaker>(booleans, "Sequence of Boolean Maker"),
            paletteRow<BoolSeqIterate>(booleans, "Sequence of Boolean Iterator"),
            paletteRow<TextSeqSize>(texts, "Nr of Elements in \"seq\""),
            paletteRow<TextSeqAt>(texts, "i-th element in \"seq\""),
            paletteRow<TextSeqAtEv>(texts, "i-th element in \"seq\""),
            paletteRow<TextSeqIsEmpty>(texts, "Is \"seq\" Empty ?"),
            paletteRow<TextSeqNotEmpty>(texts, "Is \"seq\" Not Empty ?"),
            paletteRow<TextSeqIncludes>(texts, "Is \"seq\" Including \"elt\" ?"),
            paletteRow<TextSeqCount>(texts, "Nr of occurences of \"elt\" in \"seq\""),
            paletteRow<TextSeqCompare>(texts, "Compare \"elt\" with texts in \"seq\""),
            paletteRow<TextSeqIncludesAll>(texts, "Is \"seq1\" including \"seq2\" ?"),
            paletteRow<TextSeqEq>(texts, "Is \"seq1\" the same as \"seq2\" ?"),
        };
        const PaletteRow rowsAfterSelectors[] = {
            paletteRow<TextSeqMaker>(texts, "Sequence of Text Maker"),
            paletteRow<BoolToTextSeq>(texts, "Boolean Sequence => Text Sequence"),
            paletteRow<TextSeqIterate>(texts, "Sequence of Text Iterator"),
            paletteRow<DicoMaker>(international, "Dictionary Maker"),
            paletteRow<TextSeqToDico>(international, "Sequence of Text => Dictionary"),
            paletteRow<DicoToTextSeq>(international, "Dictionary => Sequence of Text"),
            paletteRow<Translator>(international, "Forward Translator"),
            paletteRow<EvTranslator>(international, "Forward Event Translator (temporary)"),
            paletteRow<BackTranslator>(international, "Reverse Translator"),
            paletteRow<TextUpcase>("Texts", "Convert to Upper Case"),
            paletteRow<TextLowcase>("Texts", "Convert to Lower Case"),
            paletteRow<TextConcat>("Texts", "a + b"),
            paletteRow<TextLength>("Texts", "Nr of Characters in \"a\""),
        };
        registerPaletteRows(PaletteFamily::Text, rowsBeforeSelectors);
        registerPaletteRows(PaletteFamily::TextAfterSelectors, rowsAfterSelectors);
    }
};

const TextPaletteRegistration s_textPaletteRegistration;

} // namespace

} // namespace vn
