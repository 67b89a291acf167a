// Dictionaries: lookups, lines, the reader of dictionary lines and the file-backed token.
#include "core/Exceptions.h"
#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "tokens/Dictionaries.h"
#include "tokens/SequenceTokens.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vn;

namespace {

Ref<TextSequence> linesOf(IDictionary& dictionary) { return dicoLines(dictionary); }

Ref<TextSequence> texts(std::initializer_list<const char*> items)
{
    Ref<TextSequence> sequence = makeObj<TextSequence>();
    for (const char* item : items)
        sequence->append(item);
    return sequence;
}

TEST(DictionariesTest, MapDicoTranslatesWithDefaultAndBrackets)
{
    Ref<MapDico> dico = makeObj<MapDico>();
    EXPECT_TRUE(dico->add("hello", "bonjour"));
    EXPECT_FALSE(dico->add("hello", "salut"));
    Str result = "untouched";
    EXPECT_TRUE(dico->translate("hello", result));
    EXPECT_EQ(result, "bonjour");
    EXPECT_TRUE(dico->translate("Hello", result));
    EXPECT_EQ(result, "[Hello]");
    EXPECT_TRUE(dico->translate("", result));
    EXPECT_EQ(result, "");
    dico->setDefaultImg("?!");
    EXPECT_TRUE(dico->translate("Hello", result));
    EXPECT_EQ(result, "?!");
    EXPECT_TRUE(dico->hasKey("hello"));
    EXPECT_FALSE(dico->hasKey("Hello"));
}

TEST(DictionariesTest, BackTranslateFindsTheFirstKey)
{
    Ref<MapDico> dico = makeObj<MapDico>();
    dico->add("a", "x");
    dico->add("b", "x");
    Str result;
    EXPECT_TRUE(dico->backTranslate("x", result));
    EXPECT_EQ(result, "a");
    result = "old";
    EXPECT_FALSE(dico->backTranslate("y", result));
    EXPECT_EQ(result, "");
}

TEST(DictionariesTest, LinesOfEachDictionary)
{
    Ref<MapDico> dico = makeObj<MapDico>();
    EXPECT_EQ(linesOf(*dico)->size(), 0);
    dico->add("hi", "salut");
    dico->add("yes", "oui");
    dico->setDefaultImg("def");
    Ref<TextSequence> lines = linesOf(*dico);
    EXPECT_TRUE(lines->equals(texts({"? \t\"def\"", "hi \t\"salut\"", "yes \t\"oui\""})));

    Ref<NullDico> null = makeObj<NullDico>();
    EXPECT_TRUE(linesOf(*null)->equals(texts({"NullDico"})));
    Str result;
    EXPECT_TRUE(null->translate("abc", result));
    EXPECT_EQ(result, "abc");
    EXPECT_TRUE(null->backTranslate("def", result));
    EXPECT_EQ(result, "def");
    EXPECT_TRUE(null->hasKey("anything"));
}

TEST(DictionariesTest, ReadingLines)
{
    struct Case {
        std::initializer_list<const char*> lines;
        std::initializer_list<const char*> expected;
    } cases[] = {
        {{"hi \t\"salut\""}, {"hi \t\"salut\""}},
        {{"hi salut"}, {"hi \t\"\""}},                        // no quote: empty image
        {{"hi"}, {"hi \t\"\""}},                              // no space: empty image
        {{"a \"x\"y\""}, {"a \t\"x\""}},                      // cut at the second quote
        {{"a \"x\ty\""}, {"a \t\"x y\""}},                    // TAB inside becomes a space
        {{" b \"1\"", "", "c \"2\""}, {"c \t\"2\""}},         // empty keys skipped
        {{"? \"one\"", "? \"two\""}, {"? \t\"two\""}},        // the last default image wins
        {{"k \"first\"", "k \"second\""}, {"k \t\"first\""}}, // the first image of a key stays
        {{"x\t\"tab\""}, {"x \t\"tab\""}},                    // a TAB separates the key too
    };
    for (const Case& each : cases) {
        Ref<MapDico> dico = dicoFromTextSeq(texts(each.lines));
        EXPECT_TRUE(linesOf(*dico)->equals(texts(each.expected))) << textSeqToText(linesOf(*dico)).c_str();
    }
    EXPECT_THROW(dicoFromTextSeq(Ref<TextSequence>()), ConcreteUndefinedExcep);
}

TEST(DictionariesTest, WrittenAndReadBackIsEqual)
{
    Ref<MapDico> dico = makeObj<MapDico>();
    dico->add("hi", "salut les amis");
    dico->add("yes", "");
    dico->setDefaultImg("?");
    Ref<MapDico> back = dicoFromTextSeq(linesOf(*dico));
    EXPECT_TRUE(back->equals(*dico));
}

class DicoVarTkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("vn-dico-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_savedBase = getVandrel()->getBasePath();
        getVandrel()->setBasePath(Str());
    }
    void TearDown() override
    {
        getVandrel()->setBasePath(m_savedBase);
        std::filesystem::remove_all(m_folder);
    }
    Str writeFile(const char* name, const Ref<Obj>& root)
    {
        std::filesystem::path path = m_folder / name;
        std::ofstream out(path, std::ios::binary);
        saveObj(root, out);
        return Str(path.string().c_str());
    }
    std::filesystem::path m_folder;
    Str m_savedBase;
};

TEST_F(DicoVarTkTest, WithoutADictionary)
{
    Ref<DicoVarTk> token = makeObj<DicoVarTk>();
    Str result = "kept";
    EXPECT_TRUE(token->translate("word", result));
    EXPECT_EQ(result, "word");
    result = "kept";
    EXPECT_FALSE(token->backTranslate("word", result));
    EXPECT_EQ(result, "kept");
    EXPECT_FALSE(token->hasKey("word"));
    EXPECT_EQ(linesOf(*token)->size(), 0);
    ASSERT_TRUE(token->setText((m_folder / "missing.txt").string().c_str()));
    EXPECT_FALSE(token->hasKey("word"));
}

TEST_F(DicoVarTkTest, LoadsItsFileOnFirstUseAndRetriesWhileNone)
{
    Ref<MapDico> dico = makeObj<MapDico>();
    dico->add("cat", "chat");
    Ref<DicoVarTk> token = makeObj<DicoVarTk>();
    std::filesystem::path path = m_folder / "animals.txt";
    ASSERT_TRUE(token->setText(path.string().c_str()));
    EXPECT_FALSE(token->hasKey("cat"));   // no file yet
    writeFile("animals.txt", dico);
    Str result;
    EXPECT_TRUE(token->translate("cat", result));
    EXPECT_EQ(result, "chat");
    EXPECT_TRUE(token->backTranslate("chat", result));
    EXPECT_EQ(result, "cat");
    EXPECT_TRUE(linesOf(*token)->equals(texts({"cat \t\"chat\""})));
    EXPECT_EQ(token->getText(), path.string().c_str());
    // The token text form takes a file name too, and shows the lines of its dictionary.
    Ref<Token> read = tokenFromText(getVandrel()->getTokenTypes()->find("DicoToken").get(), Str(path.string().c_str()));
    ASSERT_TRUE(read);
    EXPECT_EQ(tokenToText(read), "[cat \t\"chat\"]");
}

TEST_F(DicoVarTkTest, ItsFileFormHoldsOnlyTheFileName)
{
    Ref<DicoVarTk> token = makeObj<DicoVarTk>();
    ASSERT_TRUE(token->setTextForm("[a \t\"b\"]"));
    EXPECT_TRUE(token->hasKey("a"));
    token->fileName = Str("dico.txt");
    std::ostringstream out;
    saveObj(token, out);
    EXPECT_EQ(out.str().find("MapDico"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("fileName<dico.txt>"), std::string::npos) << out.str();
}

TEST_F(DicoVarTkTest, AFileNamingAnotherDictionaryFileIsNotFollowed)
{
    Ref<DicoVarTk> inner = makeObj<DicoVarTk>();
    Str path = writeFile("self.txt", inner);
    inner->setText(path);
    writeFile("self.txt", inner);   // a file whose dictionary names itself
    Ref<DicoVarTk> token = makeObj<DicoVarTk>();
    token->setText(path);
    Str result;
    EXPECT_TRUE(token->translate("x", result));
    EXPECT_EQ(result, "x");
    EXPECT_FALSE(token->hasKey("x"));
}

} // namespace
