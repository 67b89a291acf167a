#include "components/text/Translators.h"

namespace vn {

namespace {

// Holds the token's dictionary; the same object again leaves the link as it is.
void keepDictionary(Link<IDictionary>& held, const Ref<DicoToken>& token)
{
    IDictionary* dictionary = token.get();
    if (held.get() != dictionary)
        held = Ref<IDictionary>(dictionary);
}

} // namespace

// ---- Translator ------------------------------------------------------------------------------

Translator::Translator()
{
    declareInput<&Translator::onDico>(dico, "DicoToken");
    dico->setAutoConnecting(true);
    declareInput<&Translator::onKey>(key, "TextToken");
    declareOutput(def, "TextToken");
}

void Translator::onDico(Ref<DicoToken> token)
{
    keepDictionary(curDico, token);
    sendTranslation();
}

void Translator::onKey(Ref<TextToken> token)
{
    const Str text = token->value();
    if (text == curKey.get())
        return;
    curKey = text;
    sendTranslation();
}

void Translator::sendTranslation()
{
    Str result;
    if (curDico)
        curDico->translate(curKey.get(), result);
    def->emit(makeObj<TextTk>(result));
}

// ---- EvTranslator ----------------------------------------------------------------------------

EvTranslator::EvTranslator()
{
    declareInput<&EvTranslator::onDico>(dico, "DicoToken");
    dico->setAutoConnecting(true);
    declareInput<&EvTranslator::onKey>(key, "TextToken");
    declareOutput(def, "TextToken");
}

void EvTranslator::onDico(Ref<DicoToken> token) { keepDictionary(curDico, token); }

void EvTranslator::onKey(Ref<TextToken> token)
{
    Str result;
    if (curDico)
        curDico->translate(token->value(), result);
    def->emit(makeObj<TextTk>(result));
}

// ---- BackTranslator --------------------------------------------------------------------------

BackTranslator::BackTranslator()
{
    declareInput<&BackTranslator::onDico>(dico, "DicoToken");
    dico->setAutoConnecting(true);
    declareInput<&BackTranslator::onDef>(def, "TextToken");
    declareOutput(key, "TextToken");
}

void BackTranslator::onDico(Ref<DicoToken> token)
{
    keepDictionary(curDico, token);
    sendTranslation();
}

void BackTranslator::onDef(Ref<TextToken> token)
{
    const Str text = token->value();
    if (text == curDef.get())
        return;
    curDef = text;
    sendTranslation();
}

void BackTranslator::sendTranslation()
{
    Str result;
    if (curDico)
        curDico->backTranslate(curDef.get(), result);
    key->emit(makeObj<TextTk>(result));
}

} // namespace vn
