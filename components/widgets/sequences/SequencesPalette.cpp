// The palette entries of the sequence and dictionary widgets, one row per class in palette
// order. PaletteFamily::SequenceWidgets comes before the text family: each display, constant
// and editor trio is the first three rows of its category.
#include "components/widgets/sequences/DicoWidgets.h"
#include "components/widgets/sequences/SequenceWidgets.h"
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct SequencesPaletteRegistration {
    SequencesPaletteRegistration()
    {
        const char* const booleans = "Boolean Seq.";
        const char* const texts = "Text Sequences";
        const char* const dictionaries = "Internationalization";
        const PaletteRow rows[] = {
            paletteRow<BoolSeqDisplay>(booleans, "Sequence of Boolean Display"),
            paletteRow<BoolSeqConst>(booleans, "Sequence of Boolean Constant"),
            paletteRow<BoolSeqEdit>(booleans, "Sequence of Boolean Editor"),
            paletteRow<TextSeqDisplay>(texts, "Sequence of Text Display"),
            paletteRow<TextSeqConst>(texts, "Sequence of Text Constant"),
            paletteRow<TextSeqEdit>(texts, "Sequence of Text Editor"),
            paletteRow<DicoDisplay>(dictionaries, "Dictionary Display"),
            paletteRow<DicoConst>(dictionaries, "Dictionary Constant"),
            paletteRow<DicoEdit>(dictionaries, "Dictionary Editor"),
        };
        registerPaletteRows(PaletteFamily::SequenceWidgets, rows);
    }
};

const SequencesPaletteRegistration s_sequencesPaletteRegistration;

} // namespace

} // namespace vn
