// Translators: one lookup of a text in the dictionary last received. Translator and
// BackTranslator answer each new dictionary token and each text that differs from the one
// held; EvTranslator answers every key event and nothing else.
#pragma once

#include "core/StdProcessor.h"
#include "tokens/BasicTokens.h"
#include "tokens/Dictionaries.h"

namespace vn {

// ---- Translator: key to definition -----------------------------------------------------------
class Translator : public StdProcessor {
    VN_OBJ(Translator)
    VN_DATA_INPUT(dico);
    VN_DATA_INPUT(key);
    VN_DATA_OUTPUT(def);
    VN_ATOM(Str, curKey);
    VN_LINK(IDictionary, curDico);

    Translator();
    void onDico(Ref<DicoToken> token);
    void onKey(Ref<TextToken> token);
    void sendTranslation();
};

// ---- EvTranslator: key events to definition events -------------------------------------------
class EvTranslator : public StdProcessor {
    VN_OBJ(EvTranslator)
    VN_DATA_INPUT(dico);
    VN_EV_INPUT(key);
    VN_EV_OUTPUT(def);
    VN_LINK(IDictionary, curDico);

    EvTranslator();
    void onDico(Ref<DicoToken> token);
    void onKey(Ref<TextToken> token);
};

// ---- BackTranslator: definition to key -------------------------------------------------------
class BackTranslator : public StdProcessor {
    VN_OBJ(BackTranslator)
    VN_DATA_INPUT(dico);
    VN_DATA_INPUT(def);
    VN_DATA_OUTPUT(key);
    VN_ATOM(Str, curDef);
    VN_LINK(IDictionary, curDico);

    BackTranslator();
    void onDico(Ref<DicoToken> token);
    void onDef(Ref<TextToken> token);
    void sendTranslation();
};

} // namespace vn
