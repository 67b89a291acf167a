// The basic constants: the text rules of each, the stored text, and when they emit.
#include "LogicTestSupport.h"

#include "platform/gui/Window.h"
#include "tokens/Sequences.h"
#include "ui/StrConstant.h"

using namespace logic_test;

namespace {

class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::CreateParams params;
        params.rect = {0, 0, 120, 30};
        m_host = plat::createWindow(params);
    }
    void TearDown() override { plat::destroyWindow(m_host); }

    // A constant of that type with its window, as its view makes it.
    Ref<StrConstant> make(Network& network, const char* type)
    {
        Ref<StrConstant> constant = refCast<StrConstant>(network.add(type));
        EXPECT_TRUE(constant) << type;
        if (constant)
            constant->createWindow(m_host, nullptr);
        return constant;
    }
    // The user's edit: the whole new text, then the editor's report.
    static void type(const Ref<StrConstant>& constant, const char* text)
    {
        constant->getEditor()->setText(Str(text));
        constant->textEdited();
    }

    plat::WindowHandle m_host;
};

struct TextCase {
    const char* type;
    const char* text;
    const char* emitted;   // the token's text form
};

TEST_F(ConstantsTest, TextRules)
{
    const TextCase cases[] = {
        {"BooleanConstant", "True", "True"},       {"BooleanConstant", "t", "True"},
        {"BooleanConstant", "tomorrow", "True"},   {"BooleanConstant", "False", "False"},
        {"BooleanConstant", "1", "False"},         {"BooleanConstant", " True", "False"},
        {"BooleanConstant", "", "False"},          {"IntegerConstant", "42abc", "42"},
        {"IntegerConstant", "-7", "-7"},           {"IntegerConstant", "4294967297", "1"},
        {"IntegerConstant", "2147483648", "-2147483648"}, {"IntegerConstant", "abc", "0"},
        {"IntegerConstant", "", "0"},              {"IntegerConstant", "-", "0"},
        {"HexaConstant", "ff", "255"},             {"HexaConstant", "FF", "255"},
        {"HexaConstant", "0xff", "255"},           {"HexaConstant", "FFFFFFFF", "-1"},
        {"HexaConstant", "-1", "-1"},              {"HexaConstant", "100000000", "0"},
        {"HexaConstant", "g1", "0"},               {"HexaConstant", "7FFFFFFF", "2147483647"},
        {"HexaConstant", "80000000", "-2147483648"}, {"RealConstant", "3.5", "3.5"},
        {"RealConstant", "1e3", "1000"},           {"RealConstant", "1d3", "1000"},
        {"RealConstant", "1,5", "1"},              {"RealConstant", "abc", "0"},
        {"RealConstant", "16777217", "1.67772e+007"}, {"TextConstant", "  two words  ", "  two words  "},
        {"TextConstant", "", ""},
    };
    for (const TextCase& each : cases) {
        Network network;
        Ref<StrConstant> constant = make(network, each.type);
        Ref<OutputPort> val = constant->findOutput(Str("val"));
        type(constant, each.text);
        Ref<Token> token = val->getCurrentToken();
        ASSERT_TRUE(token) << each.type;
        EXPECT_EQ(std::string(refCast<IReadableProperty>(token)->getText().c_str()), each.emitted)
            << each.type << " '" << each.text << "'";
        // The stored text is the text as typed.
        Ref<TextElt> stored = refCast<TextElt>(constant->getProjectData());
        ASSERT_TRUE(stored);
        EXPECT_EQ(std::string(stored->str.get().c_str()), each.text);
    }
}

TEST_F(ConstantsTest, RealConstantRoundsToTheNearestFloat)
{
    Network network;
    Ref<StrConstant> constant = make(network, "RealConstant");
    Ref<Watcher> watcher = network.watch(constant, "val");
    type(constant, "16777217");
    type(constant, "0.1");
    EXPECT_EQ(watcher->reals(), (std::vector<float>{16777216.0f, 0.1f}));
}

TEST_F(ConstantsTest, NewConstantGivesNothingUntilTypingEachChangeEmits)
{
    Network network;
    Ref<StrConstant> constant = make(network, "IntegerConstant");
    Ref<Watcher> watcher = network.watch(constant, "val");
    network.link();
    EXPECT_EQ(watcher->count(), 0u);
    for (const char* text : {"1", "12", "123", "123", "", "-", "-5"})
        type(constant, text);
    EXPECT_EQ(watcher->ints(), (std::vector<int32_t>{1, 12, 123, 123, 0, 0, -5}));
}

TEST_F(ConstantsTest, LoadedTextEmitsOnceAndLaterConnectionsReceiveIt)
{
    Network network;
    Ref<StrConstant> constant = make(network, "BooleanConstant");
    constant->setProjectData(makeObj<TextElt>(Str("False")));
    EXPECT_EQ(std::string(constant->getEditor()->getText().c_str()), "False");
    Ref<Watcher> watcher = network.watch(constant, "val");
    EXPECT_EQ(watcher->bools(), std::vector<bool>{false});
    // Another kind of stored record is ignored.
    constant->setProjectData(makeObj<IntTk>(1));
    EXPECT_EQ(watcher->count(), 1u);
    EXPECT_EQ(std::string(constant->getEditor()->getText().c_str()), "False");
}

TEST_F(ConstantsTest, AnswersOfTheConstantBase)
{
    Network network;
    for (const char* type : {"BooleanConstant", "IntegerConstant", "HexaConstant", "RealConstant", "TextConstant"}) {
        Ref<StrConstant> constant = make(network, type);
        EXPECT_FALSE(constant->isWidget()) << type;
        EXPECT_TRUE(constant->hasOwnSize()) << type;
        EXPECT_TRUE(constant->isEditableInDesign()) << type;
        EXPECT_EQ(constant->inputs.size(), 0) << type;
    }
}

} // namespace
