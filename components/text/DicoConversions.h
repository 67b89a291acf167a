// Dictionaries from text sequences and back: DicoMaker pairs keys with definitions by
// position; TextSeqToDico reads dictionary lines (dicoFromTextSeq); DicoToTextSeq writes the
// lines a dictionary gives. Every dictionary sent is a new MapDico.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/Dictionaries.h"
#include "tokens/SequenceTokens.h"

namespace vn {

// ---- DicoMaker -------------------------------------------------------------------------------
class DicoMaker : public StdProcessor {
    VN_OBJ(DicoMaker)
    VN_DATA_INPUT(keys);
    VN_DATA_INPUT(defs);
    VN_DATA_OUTPUT(dico);
    VN_LINK(TextSequence, keysSeq);
    VN_LINK(TextSequence, defsSeq);

    DicoMaker();
    void onKeys(Ref<TextSeqToken> token);
    void onDefs(Ref<TextSeqToken> token);
    // Nothing until both sequences are held; then a new dictionary on dico.
    void build();
};

// ---- TextSeqToDico ---------------------------------------------------------------------------
class TextSeqToDico : public StdProcessor {
    VN_OBJ(TextSeqToDico)
    VN_DATA_INPUT(tSeq);
    VN_DATA_OUTPUT(dico);

    TextSeqToDico();
    // A token without a sequence raises ConcreteUndefinedExcep.
    void onTSeq(Ref<TextSeqToken> token);
};

// ---- DicoToTextSeq ---------------------------------------------------------------------------
class DicoToTextSeq : public StdProcessor {
    VN_OBJ(DicoToTextSeq)
    VN_DATA_INPUT(dico);
    VN_DATA_OUTPUT(tSeq);

    DicoToTextSeq();
    void onDico(Ref<DicoToken> token);
};

} // namespace vn
