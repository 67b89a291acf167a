#include "IdeProcessorsSupport.h"
#include "ide/WiringStyleMaker.h"
#include "tokens/ColorTokens.h"

namespace ide_test {

namespace {

// "width height slope pads wire-rgb arrow-rgb" of a wiring style token.
std::string styleText(const Ref<Token>& token)
{
    auto* style = dynamic_cast<IWiringStyle*>(token.get());
    if (!style)
        return "<no style>";
    auto rgb = [](Col24 colour) {
        return std::to_string(colour.red) + "," + std::to_string(colour.green) + "," + std::to_string(colour.blue);
    };
    return std::to_string(style->conWidth()) + " " + std::to_string(style->arrowsHeight()) + " " +
           std::to_string(style->arrowsSlope()) + " " + std::to_string(style->padsLength()) + " " + rgb(style->conCol()) +
           " " + rgb(style->arrowsCol());
}

class WiringStyleMakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_maker = makeObj<WiringStyleMaker>();
        m_log.watch(Ref<Processor>(m_maker.get()));
    }
    void TearDown() override { m_log.detach(); }
    std::string lastStyle() const { return m_log.tokens.empty() ? "<nothing>" : styleText(m_log.tokens.back()); }
    Ref<WiringStyleMaker> m_maker;
    EmitLog m_log;
};

} // namespace

TEST_F(WiringStyleMakerTest, UnconnectedDefaultsSendFiveStyles)
{
    m_maker->feedDefaultTokens();
    EXPECT_EQ(m_log.tokens.size(), 5u);
    EXPECT_EQ(lastStyle(), "0 3 2 10 128,128,128 128,128,128");
    // A later connection receives the last style at once.
    EXPECT_EQ(styleText(m_maker->style->getCurrentToken()), lastStyle());
    EXPECT_EQ(m_maker->getType()->name(), std::string("WiringStyleMaker"));
}

TEST_F(WiringStyleMakerTest, IntegersAreClampedInTheTokenButKeptAsGiven)
{
    struct Case {
        const char* input;
        int32_t value;
        const char* style;
    };
    // Colours stay black until a colour input arrives.
    const Case cases[] = {
        {"wiresWidth", 7, "3 0 1 1 0,0,0 0,0,0"},
        {"wiresWidth", -2, "0 0 1 1 0,0,0 0,0,0"},
        {"arrowsHeight", 25, "0 10 1 1 0,0,0 0,0,0"},
        {"arrowsSlope", -5, "0 10 1 1 0,0,0 0,0,0"},
        {"arrowsSlope", 9, "0 10 5 1 0,0,0 0,0,0"},
        {"padsLength", 100, "0 10 5 50 0,0,0 0,0,0"},
        {"padsLength", 0, "0 10 5 1 0,0,0 0,0,0"},
        {"padsLength", 1, "0 10 5 1 0,0,0 0,0,0"},   // 1 differs from the kept 0: sent
    };
    for (const Case& each : cases) {
        m_log.clear();
        deliver(Ref<Processor>(m_maker.get()), each.input, makeObj<IntTk>(each.value));
        ASSERT_EQ(m_log.tokens.size(), 1u) << each.input << " " << each.value;
        EXPECT_EQ(lastStyle(), each.style) << each.input << " " << each.value;
    }
}

TEST_F(WiringStyleMakerTest, RepeatedIntegersAndFlavorSendNothingColoursAlwaysSend)
{
    Ref<Processor> maker(m_maker.get());
    deliver(maker, "wiresWidth", makeObj<IntTk>(7));
    m_log.clear();
    deliver(maker, "wiresWidth", makeObj<IntTk>(7));
    deliver(maker, "flavor", makeObj<IntTk>(42));
    EXPECT_TRUE(m_log.tokens.empty());
    // 3 after 7 is another kept value, though the sent width stays 3.
    deliver(maker, "wiresWidth", makeObj<IntTk>(3));
    ASSERT_EQ(m_log.tokens.size(), 1u);
    EXPECT_EQ(lastStyle(), "3 0 1 1 0,0,0 0,0,0");
    m_log.clear();
    deliver(maker, "wiresCol", makeObj<ColorTk>(1.0f, 0.0f, 0.5f));
    deliver(maker, "wiresCol", makeObj<ColorTk>(1.0f, 0.0f, 0.5f));
    deliver(maker, "arrowsCol", makeObj<ColorTk>(0.0f, 1.0f, 2.0f));
    ASSERT_EQ(m_log.tokens.size(), 3u);
    EXPECT_EQ(lastStyle(), "3 0 1 1 255,0,128 0,255,255");
    // A token of another kind is dropped.
    m_log.clear();
    deliver(maker, "wiresWidth", makeObj<TextTk>(Str("5")));
    EXPECT_TRUE(m_log.tokens.empty());
}

} // namespace ide_test
