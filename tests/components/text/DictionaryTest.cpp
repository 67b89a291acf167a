// Dictionary maker, conversions and translators through networks: pairing of keys and
// definitions, the dictionary text form read and written, broken lines and broken dictionary
// files, and the translators' emissions.
#include "TextTestSupport.h"

#include "core/Exceptions.h"
#include "core/ObjectFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace text_test;

namespace {

Ref<MapDico> mapDico(const std::vector<std::pair<const char*, const char*>>& entries, const char* defaultImage = "")
{
    Ref<MapDico> made = makeObj<MapDico>();
    for (const auto& [key, image] : entries)
        made->add(Str(key), Str(image));
    made->setDefaultImg(Str(defaultImage));
    return made;
}

// ---- DicoMaker -----------------------------------------------------------------------------------

TEST(DicoMaker, PairsKeysWithDefinitionsByPosition)
{
    struct Case {
        Texts keys;
        Texts defs;
        Texts lines;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, {"1", "2"}, {"a \t\"1\"", "b \t\"2\""}},
        {{"a", "b"}, {"1", "2", "3", "4"}, {"a \t\"1\"", "b \t\"2\""}},
        {{"good morning"}, {"bonjour"}, {"good \t\"bonjour\""}},
        {{"", "b"}, {"1", "2"}, {"b \t\"2\""}},
        {{" lead", "b"}, {"1", "2"}, {"b \t\"2\""}},
        {{"a", "a"}, {"1", "2"}, {"a \t\"1\""}},
        {{"?"}, {"default"}, {"? \t\"default\""}},
        {{}, {"1"}, {}},
        {{"a\tb"}, {"x y"}, {"a\tb \t\"x y\""}},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> maker = network.add("DicoMaker");
        Ref<TextFeeder> keys = network.feeder();
        Ref<TextFeeder> defs = network.feeder();
        network.connect(keys, "textSeq", maker, "keys");
        network.connect(defs, "textSeq", maker, "defs");
        Ref<TextWatcher> watcher = network.watch(maker, "dico");
        keys->sendTextSeq(textSeq(each.keys));
        EXPECT_EQ(watcher->count(), 0u) << "nothing before both inputs";
        defs->sendTextSeq(textSeq(each.defs));
        ASSERT_EQ(watcher->count(), 1u);
        EXPECT_EQ(watcher->seen()[0].texts, each.lines);
        // A "?" key is an ordinary key here: no default image.
        Ref<MapDico> made = refCast<MapDico>(watcher->seen()[0].token);
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->defaultImg.get().isEmpty());
    }
}

TEST(DicoMaker, RebuildsANewDictionaryOnEveryTokenAndStopsWhileASequenceIsMissing)
{
    TextNetwork network;
    Ref<Processor> maker = network.add("DicoMaker");
    Ref<TextFeeder> keys = network.feeder();
    network.connect(keys, "textSeq", maker, "keys");
    Ref<TextWatcher> watcher = network.watch(maker, "dico");
    network.link();   // defs unconnected: its empty default sequence arrives
    EXPECT_EQ(watcher->count(), 0u);
    Ref<TextSequence> shared = textSeq({"a"});
    keys->sendTextSeq(shared);
    keys->sendTextSeq(shared);
    ASSERT_EQ(watcher->count(), 2u);
    EXPECT_TRUE(watcher->seen()[0].texts.empty());
    EXPECT_NE(watcher->seen()[0].token.get(), watcher->seen()[1].token.get());
    TextNetwork::inject(maker, "defs", makeObj<TextSeqTk>(textSeq({"one"})));
    EXPECT_EQ(watcher->seen()[2].texts, Texts{"a \t\"one\""});
    TextNetwork::inject(maker, "keys", makeObj<TextSeqTk>());
    TextNetwork::inject(maker, "defs", makeObj<TextSeqTk>(textSeq({"two"})));
    EXPECT_EQ(watcher->count(), 3u);
}

// ---- TextSeqToDico / DicoToTextSeq -----------------------------------------------------------------

TEST(DictionaryTextForm, ReadingLinesIncludingBrokenOnes)
{
    struct Case {
        Texts lines;
        Texts written;   // the lines of the dictionary read
    };
    const Case cases[] = {
        {{"hi \t\"salut\""}, {"hi \t\"salut\""}},
        {{"hi salut"}, {"hi \t\"\""}},
        {{"hi"}, {"hi \t\"\""}},
        {{"hi \"sa\"lut\""}, {"hi \t\"sa\""}},
        {{"hi \"a\tb\""}, {"hi \t\"a b\""}},
        {{"hi\t\"unterminated"}, {"hi \t\"unterminated\""}},
        {{"? \"one\"", "? \"two\"", "k \"v\""}, {"? \t\"two\"", "k \t\"v\""}},
        {{"k \"first\"", "k \"second\""}, {"k \t\"first\""}},
        {{"", " \"no key\"", "\t\"no key\"", "\"quoted\" x"}, {"\"quoted\" \t\"\""}},
        {{"\"", "\"\"", "   "}, {"\" \t\"\"", "\"\" \t\"\""}},
        {{"NullDico"}, {"NullDico \t\"\""}},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> reader = network.add("TextSeqToDico");
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "textSeq", reader, "tSeq");
        Ref<TextWatcher> watcher = network.watch(reader, "dico");
        feeder->sendTextSeq(textSeq(each.lines));
        ASSERT_EQ(watcher->count(), 1u);
        EXPECT_EQ(watcher->seen()[0].texts, each.written) << (each.lines.empty() ? "" : each.lines[0]);
    }
}

TEST(DictionaryTextForm, WritingLines)
{
    struct Case {
        Ref<DicoToken> dictionary;
        Texts lines;
    };
    const Case cases[] = {
        {mapDico({{"hi", "salut"}, {"yes", "oui"}}, "???"), {"? \t\"???\"", "hi \t\"salut\"", "yes \t\"oui\""}},
        {mapDico({}), {}},
        {mapDico({{"k", ""}}), {"k \t\"\""}},
        {makeObj<NullDico>(), {"NullDico"}},
        {makeObj<DicoVarTk>(), {}},
    };
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> writer = network.add("DicoToTextSeq");
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "dico", writer, "dico");
        Ref<TextWatcher> watcher = network.watch(writer, "tSeq");
        feeder->sendDico(each.dictionary);
        feeder->sendDico(each.dictionary);
        ASSERT_EQ(watcher->count(), 2u);
        EXPECT_EQ(watcher->seen()[0].texts, each.lines);
        EXPECT_NE(refCast<TextSeqToken>(watcher->seen()[0].token)->value().get(),
                  refCast<TextSeqToken>(watcher->seen()[1].token)->value().get());
    }
}

TEST(DictionaryTextForm, WrittenThenReadGivesAnEqualDictionary)
{
    TextNetwork network;
    Ref<Processor> writer = network.add("DicoToTextSeq");
    Ref<Processor> reader = network.add("TextSeqToDico");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "dico", writer, "dico");
    network.connect(writer, "tSeq", reader, "tSeq");
    Ref<TextWatcher> watcher = network.watch(reader, "dico");
    Ref<MapDico> original = mapDico({{"hi", "salut les amis"}, {"yes", ""}, {"x", "?"}}, "def ault");
    feeder->sendDico(original);
    ASSERT_EQ(watcher->count(), 1u);
    Ref<MapDico> back = refCast<MapDico>(watcher->seen()[0].token);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->equals(*original));
    EXPECT_NE(back.get(), original.get());
}

TEST(DictionaryTextForm, MissingSequenceFailsTheReaderAndLinkingSendsEmptyForms)
{
    TextNetwork network;
    Ref<Processor> reader = network.add("TextSeqToDico");
    Ref<Processor> writer = network.add("DicoToTextSeq");
    Ref<TextWatcher> dictionaries = network.watch(reader, "dico");
    Ref<TextWatcher> lines = network.watch(writer, "tSeq");
    network.link();
    ASSERT_EQ(dictionaries->count(), 1u);
    EXPECT_TRUE(dictionaries->seen()[0].texts.empty());
    ASSERT_EQ(lines->count(), 1u);
    EXPECT_TRUE(lines->seen()[0].texts.empty());
    EXPECT_THROW(TextNetwork::inject(reader, "tSeq", makeObj<TextSeqTk>()), ConcreteUndefinedExcep);
    EXPECT_EQ(dictionaries->count(), 1u);
}

TEST(DictionaryTextForm, ManyLinesAreReadAndWritten)
{
    constexpr int32_t count = 20000;
    Ref<TextSequence> lines = makeObj<TextSequence>();
    for (int32_t position = 0; position < count; ++position)
        lines->append(Str(("k" + std::to_string(position) + " \t\"v\"").c_str()));
    Ref<MapDico> read = dicoFromTextSeq(lines);
    EXPECT_EQ(read->elts.size(), count);
    TextNetwork network;
    Ref<Processor> writer = network.add("DicoToTextSeq");
    Ref<TextWatcher> watcher = network.watch(writer, "tSeq");
    TextNetwork::inject(writer, "dico", read);
    ASSERT_EQ(watcher->count(), 1u);
    EXPECT_EQ(watcher->seen()[0].texts.size(), static_cast<size_t>(count));
}

// ---- dictionary files ------------------------------------------------------------------------------

class DictionaryFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("vn-text-dico-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_savedBase = getVandrel()->getBasePath();
        getVandrel()->setBasePath(Str());
    }
    void TearDown() override
    {
        getVandrel()->setBasePath(m_savedBase);
        std::filesystem::remove_all(m_folder);
    }
    Str writeBytes(const char* name, const std::string& bytes)
    {
        std::filesystem::path path = m_folder / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return Str(path.string().c_str());
    }
    std::filesystem::path m_folder;
    Str m_savedBase;
};

TEST_F(DictionaryFiles, ATranslatorFedAFileDictionaryUsesItAndABrokenFileTranslatesToTheKey)
{
    std::ostringstream saved;
    saveObj(mapDico({{"cat", "chat"}}), saved);
    const std::string whole = saved.str();
    struct Case {
        const char* name;
        std::string bytes;
        const char* translation;
        Texts lines;
    };
    const Case cases[] = {
        {"good.txt", whole, "chat", {"cat \t\"chat\""}},
        {"truncated.txt", whole.substr(0, whole.size() / 2), "cat", {}},
        {"garbage.txt", std::string("cat \t\"chat\"\n\x01\x02\xFF<<<>>>\n"), "cat", {}},
        {"empty.txt", std::string(), "cat", {}},
        {"binary.txt", std::string(4096, '\xFF'), "cat", {}},
    };
    for (const Case& each : cases) {
        Ref<DicoVarTk> fromFile = makeObj<DicoVarTk>();
        ASSERT_TRUE(fromFile->setText(writeBytes(each.name, each.bytes)));
        TextNetwork network;
        Ref<Processor> translator = network.add("Translator");
        Ref<Processor> writer = network.add("DicoToTextSeq");
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "dico", translator, "dico");
        network.connect(feeder, "dico", writer, "dico");
        network.connect(feeder, "text", translator, "key");
        Ref<TextWatcher> watcher = network.watch(translator, "def");
        Ref<TextWatcher> lines = network.watch(writer, "tSeq");
        feeder->sendDico(fromFile);
        feeder->sendText("cat");
        EXPECT_EQ(watcher->texts().back(), each.translation) << each.name;
        ASSERT_EQ(lines->count(), 1u);
        EXPECT_EQ(lines->seen()[0].texts, each.lines) << each.name;
    }
}

// ---- translators -------------------------------------------------------------------------------------

struct TranslatorStep {
    char input;   // 'd' dictionary, 'k' text
    Ref<DicoToken> dictionary;
    const char* text;
};

TEST(Translators, ForwardEmissionsAsTableOfCases)
{
    Ref<MapDico> plain = mapDico({{"hello", "bonjour"}, {"world", "monde"}});
    Ref<MapDico> withDefault = mapDico({{"hello", "bonjour"}}, "???");
    Ref<MapDico> other = mapDico({{"hello", "salut"}});
    struct Case {
        std::vector<TranslatorStep> steps;
        Texts emitted;
    };
    const Case cases[] = {
        {{{'d', plain, ""}, {'k', {}, "hello"}, {'k', {}, "Hello"}, {'k', {}, ""}}, {"", "bonjour", "[Hello]", ""}},
        {{{'d', withDefault, ""}, {'k', {}, "Hello"}, {'k', {}, ""}}, {"???", "???", "???"}},
        {{{'d', plain, ""}, {'k', {}, "hello"}, {'k', {}, "hello"}}, {"", "bonjour"}},
        {{{'d', plain, ""}, {'k', {}, "hello"}, {'k', {}, "world"}, {'k', {}, "hello"}}, {"", "bonjour", "monde", "bonjour"}},
        {{{'k', {}, "hello"}, {'d', other, ""}, {'d', other, ""}, {'d', plain, ""}}, {"", "salut", "salut", "bonjour"}},
        {{{'k', {}, ""}, {'k', {}, "hello"}}, {""}},
        {{{'k', {}, "hello"}, {'d', makeObj<NullDico>(), ""}}, {"", "hello"}},
    };
    size_t position = 0;
    for (const Case& each : cases) {
        TextNetwork network;
        Ref<Processor> translator = network.add("Translator");
        Ref<TextFeeder> feeder = network.feeder();
        network.connect(feeder, "dico", translator, "dico");
        network.connect(feeder, "text", translator, "key");
        Ref<TextWatcher> watcher = network.watch(translator, "def");
        for (const TranslatorStep& step : each.steps) {
            if (step.input == 'd')
                feeder->sendDico(step.dictionary);
            else
                feeder->sendText(step.text);
        }
        EXPECT_EQ(watcher->texts(), each.emitted) << "case " << position;
        ++position;
    }
}

TEST(Translators, BackwardEmissions)
{
    TextNetwork network;
    Ref<Processor> back = network.add("BackTranslator");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "dico", back, "dico");
    network.connect(feeder, "text", back, "def");
    Ref<TextWatcher> watcher = network.watch(back, "key");
    feeder->sendText("x");                                         // no dictionary: ""
    feeder->sendDico(mapDico({{"a", "x"}, {"b", "x"}}, "dflt"));  // "a": the first entry with that image
    feeder->sendText("x");                                         // same text: nothing
    feeder->sendText("y");                                         // none: "" (no default, no brackets)
    feeder->sendDico(makeObj<NullDico>());                         // the text itself
    EXPECT_EQ(watcher->texts(), (Texts{"", "a", "", "y"}));
}

TEST(Translators, EventTranslatorAnswersEveryKeyEventAndNothingElse)
{
    TextNetwork network;
    Ref<Processor> translator = network.add("EvTranslator");
    Ref<TextFeeder> feeder = network.feeder();
    network.connect(feeder, "dico", translator, "dico");
    network.connect(feeder, "textEvent", translator, "key");
    Ref<TextWatcher> watcher = network.watch(translator, "def");
    feeder->sendTextEvent("hello");   // no dictionary: ""
    Ref<MapDico> dictionary = mapDico({{"hello", "bonjour"}});
    feeder->sendDico(dictionary);
    feeder->sendDico(dictionary);
    feeder->sendTextEvent("hello");
    feeder->sendTextEvent("hello");
    feeder->sendTextEvent("hello");
    feeder->sendTextEvent("bye");
    EXPECT_EQ(watcher->texts(), (Texts{"", "bonjour", "bonjour", "bonjour", "[bye]"}));
    EXPECT_NE(watcher->seen()[1].token.get(), watcher->seen()[2].token.get());
}

TEST(Translators, LinkingUnconnectedTranslators)
{
    TextNetwork network;
    Ref<Processor> forward = network.add("Translator");
    Ref<Processor> back = network.add("BackTranslator");
    Ref<Processor> events = network.add("EvTranslator");
    Ref<TextWatcher> forwardWatcher = network.watch(forward, "def");
    Ref<TextWatcher> backWatcher = network.watch(back, "key");
    Ref<TextWatcher> eventWatcher = network.watch(events, "def");
    network.link();
    // The default dictionary (a file dictionary naming no file) answers once; the empty default text
    // equals the held one and sends nothing.
    EXPECT_EQ(forwardWatcher->texts(), Texts{""});
    EXPECT_EQ(backWatcher->texts(), Texts{""});
    EXPECT_EQ(eventWatcher->count(), 0u);
    // Without a dictionary of its own the default one translates a key to itself.
    TextNetwork::inject(forward, "key", makeObj<TextTk>(Str("word")));
    EXPECT_EQ(forwardWatcher->texts().back(), "word");
}

} // namespace
