// Networks for the text, sequence and dictionary component tests: processors made by registered
// type name through the engine manager, fed by a TextFeeder's outputs and watched by a TextWatcher that
// records every token reaching it, with the sequence or dictionary lines it showed on arrival.
#pragma once

#include "components/ComponentNetwork.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/Dictionaries.h"
#include "tokens/SequenceTokens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace text_test {

using namespace vn;

using Texts = std::vector<std::string>;
using Bools = std::vector<bool>;

inline Texts textsOf(const Ref<TextSequence>& sequence)
{
    Texts all;
    if (sequence)
        for (TextElt* each : sequence->elts)
            all.push_back(each->str.get().c_str());
    return all;
}

inline Bools boolsOf(const Ref<BooleanSequence>& sequence)
{
    Bools all;
    if (sequence)
        for (BoolElt* each : sequence->elts)
            all.push_back(each->val.get());
    return all;
}

inline Ref<TextSequence> textSeq(const Texts& texts)
{
    Ref<TextSequence> made = makeObj<TextSequence>();
    for (const std::string& each : texts)
        made->append(Str(each.c_str()));
    return made;
}

inline Ref<BooleanSequence> boolSeq(const Bools& values)
{
    Ref<BooleanSequence> made = makeObj<BooleanSequence>();
    for (bool each : values)
        made->append(each);
    return made;
}

inline Texts linesOf(IDictionary& dictionary)
{
    Ref<TextSequence> lines = makeObj<TextSequence>();
    dictionary.appendLines(*lines);
    return textsOf(lines);
}

// One token that reached a watcher, with what it carried when it arrived.
struct Seen {
    bool boolean = false;
    int32_t integer = 0;
    std::string text;
    Texts texts;   // a text sequence's elements, or a dictionary's lines
    Bools bools;
    Ref<Token> token;
};

class TextWatcher : public StdProcessor {
    VN_OBJ(TextWatcher)
    VN_DATA_INPUT(boolean);
    VN_DATA_INPUT(integer);
    VN_DATA_INPUT(text);
    VN_EV_INPUT(textEvent);
    VN_DATA_INPUT(boolSeq);
    VN_DATA_INPUT(textSeq);
    VN_DATA_INPUT(dico);

    TextWatcher()
    {
        declareInput<&TextWatcher::onBoolean>(boolean, "BooleanToken");
        declareInput<&TextWatcher::onInteger>(integer, "IntegerToken");
        declareInput<&TextWatcher::onText>(text, "TextToken");
        declareInput<&TextWatcher::onText>(textEvent, "TextToken");
        declareInput<&TextWatcher::onBoolSeq>(boolSeq, "BooleanSeqToken");
        declareInput<&TextWatcher::onTextSeq>(textSeq, "TextSeqToken");
        declareInput<&TextWatcher::onDico>(dico, "DicoToken");
    }
    void onBoolean(Ref<BooleanToken> token) { record(token).boolean = token->value(); }
    void onInteger(Ref<IntegerToken> token) { record(token).integer = token->value(); }
    void onText(Ref<TextToken> token) { record(token).text = token->value().c_str(); }
    void onBoolSeq(Ref<BooleanSeqToken> token) { record(token).bools = boolsOf(token->value()); }
    void onTextSeq(Ref<TextSeqToken> token) { record(token).texts = textsOf(token->value()); }
    void onDico(Ref<DicoToken> token) { record(token).texts = linesOf(*token); }

    const std::vector<Seen>& seen() const { return m_seen; }
    size_t count() const { return m_seen.size(); }
    void clear() { m_seen.clear(); }
    Bools booleans() const
    {
        Bools all;
        for (const Seen& each : m_seen)
            all.push_back(each.boolean);
        return all;
    }
    std::vector<int32_t> integers() const
    {
        std::vector<int32_t> all;
        for (const Seen& each : m_seen)
            all.push_back(each.integer);
        return all;
    }
    Texts texts() const
    {
        Texts all;
        for (const Seen& each : m_seen)
            all.push_back(each.text);
        return all;
    }
    std::vector<Texts> textLists() const
    {
        std::vector<Texts> all;
        for (const Seen& each : m_seen)
            all.push_back(each.texts);
        return all;
    }
    std::vector<Bools> boolLists() const
    {
        std::vector<Bools> all;
        for (const Seen& each : m_seen)
            all.push_back(each.bools);
        return all;
    }

private:
    Seen& record(const Ref<Token>& token)
    {
        Seen& added = m_seen.emplace_back();
        added.token = token;
        return added;
    }

    std::vector<Seen> m_seen;
};

// Outputs of every kind the tests feed from.
class TextFeeder : public StdProcessor {
    VN_OBJ(TextFeeder)
    VN_DATA_OUTPUT(boolean);
    VN_DATA_OUTPUT(integer);
    VN_DATA_OUTPUT(text);
    VN_DATA_OUTPUT(boolSeq);
    VN_DATA_OUTPUT(textSeq);
    VN_DATA_OUTPUT(dico);
    VN_EV_OUTPUT(signal);
    VN_EV_OUTPUT(boolEvent);
    VN_EV_OUTPUT(intEvent);
    VN_EV_OUTPUT(textEvent);

    TextFeeder()
    {
        declareOutput(boolean, "BooleanToken");
        declareOutput(integer, "IntegerToken");
        declareOutput(text, "TextToken");
        declareOutput(boolSeq, "BooleanSeqToken");
        declareOutput(textSeq, "TextSeqToken");
        declareOutput(dico, "DicoToken");
        declareOutput(signal, "StatelessToken");
        declareOutput(boolEvent, "BooleanToken");
        declareOutput(intEvent, "IntegerToken");
        declareOutput(textEvent, "TextToken");
    }
    void sendBool(bool value) { boolean->emit(makeObj<BoolTk>(value)); }
    void sendInt(int32_t value) { integer->emit(makeObj<IntTk>(value)); }
    void sendText(const char* value) { text->emit(makeObj<TextTk>(Str(value))); }
    void sendBoolSeq(const Ref<BooleanSequence>& sequence) { boolSeq->emit(makeObj<BoolSeqTk>(sequence)); }
    void sendTextSeq(const Ref<TextSequence>& sequence) { textSeq->emit(makeObj<TextSeqTk>(sequence)); }
    void sendDico(const Ref<DicoToken>& dictionary) { dico->emit(dictionary); }
    void sendSignal() { signal->emit(makeObj<StatelessToken>()); }
    void sendBoolEvent(bool value) { boolEvent->emit(makeObj<BoolTk>(value)); }
    void sendIntEvent(int32_t value) { intEvent->emit(makeObj<IntTk>(value)); }
    void sendTextEvent(const char* value) { textEvent->emit(makeObj<TextTk>(Str(value))); }
};

// A network of text components with the feeder and watcher above.
class TextNetwork : public component_test::ComponentNetwork {
public:
    Ref<TextFeeder> feeder() { return keep(makeObj<TextFeeder>()); }
    // A new watcher on that output, on the input of the output's kind.
    Ref<TextWatcher> watch(const Ref<Processor>& from, const char* output)
    {
        Ref<TextWatcher> made = keep(makeObj<TextWatcher>());
        Ref<OutputPort> out = from->findOutput(Str(output));
        EXPECT_TRUE(out) << output;
        if (!out)
            return made;
        const Str type = out->tokenType->typeName();
        const char* input = type == Str("BooleanToken")      ? "boolean"
                            : type == Str("IntegerToken")    ? "integer"
                            : type == Str("TextToken")       ? (out->isDataFlow() ? "text" : "textEvent")
                            : type == Str("BooleanSeqToken") ? "boolSeq"
                            : type == Str("TextSeqToken")    ? "textSeq"
                                                             : "dico";
        connect(from, output, made, input);
        return made;
    }
};

} // namespace text_test
