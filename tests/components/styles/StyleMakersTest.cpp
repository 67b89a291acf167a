// The label and edit style makers: what they emit while a view is linked, which values they
// wait for, and that every token makes a new style.
#include "StylesTestSupport.h"

#include "components/styles/StyleMakers.h"
#include "platform/gui/SystemColors.h"
#include "tokens/ColorTokens.h"
#include "tokens/StyleTokens.h"

namespace styles_test {
namespace {

Ref<Token> color(float r, float g, float b) { return token(makeObj<ColorTk>(r, g, b)); }

TEST(LabelStyleMaker, UnconnectedEmitsOnceWhenTheLastPositionerArrives)
{
    // The system colours are read when the maker is made.
    plat::setSystemColor(plat::SystemColor::ButtonFace, plat::rgb(10, 20, 30));
    plat::setSystemColor(plat::SystemColor::ButtonText, plat::rgb(40, 50, 60));
    ComponentNetwork network;
    Ref<Processor> maker = network.add("LabelStyleMaker");
    plat::resetSystemColors();
    Ref<Probe> probe = watch(network, maker, "style");
    network.link();
    ASSERT_EQ(probe->seen.size(), 1u);
    Ref<LabelStyleTk> style = probe->last<LabelStyleTk>();
    ASSERT_TRUE(style);
    EXPECT_EQ(style->getBorderStyle()->getName(), "None");
    EXPECT_EQ(style->getFont()->getFaceName(), "Arial");
    EXPECT_EQ(style->getFont()->getSize(), 18);
    EXPECT_EQ(style->getBackCol(), Col24(10, 20, 30));
    EXPECT_EQ(style->getForeCol(), Col24(40, 50, 60));
    EXPECT_EQ(style->getAltBackCol(), Col24(40, 50, 60));
    EXPECT_EQ(style->getAltForeCol(), Col24(10, 20, 30));
    EXPECT_TRUE(style->isAutoSize());
    EXPECT_EQ(style->getHPosit()->getName(), "Center");
    EXPECT_EQ(style->getVPosit()->getName(), "Center");
}

TEST(LabelStyleMaker, EveryTokenANewStyleOfTheVeryPartsGiven)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("LabelStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    network.link();
    Ref<LabelStyleTk> first = probe->last<LabelStyleTk>();

    Ref<ColorTk> back = makeObj<ColorTk>(0.2f, 0.4f, 0.6f);
    ComponentNetwork::inject(maker, "backCol", token(back));
    ComponentNetwork::inject(maker, "backCol", token(back));
    ASSERT_EQ(probe->seen.size(), 3u);
    Ref<LabelStyleTk> second = probe->at<LabelStyleTk>(1);
    Ref<LabelStyleTk> third = probe->at<LabelStyleTk>(2);
    EXPECT_NE(second.get(), third.get());
    EXPECT_EQ(second->getBackCol(), Col24(51, 102, 153));
    EXPECT_EQ(third->getBackCol(), Col24(51, 102, 153));
    // The same border style, font and positioner objects in every style.
    EXPECT_EQ(third->getBorderStyle().get(), first->getBorderStyle().get());
    EXPECT_EQ(third->getFont().get(), first->getFont().get());
    EXPECT_EQ(third->getHPosit().get(), first->getHPosit().get());
    EXPECT_EQ(first->getBackCol(), refCast<ColorToken>(maker->findInput("backCol")->getDefaultToken())->toCol24());

    // A new font token is linked itself.
    Ref<FontTk> font = makeObj<FontTk>(Str("Courier"), 9);
    ComponentNetwork::inject(maker, "font", token(font));
    EXPECT_EQ(probe->last<LabelStyleTk>()->getFont().get(), static_cast<IFontDef*>(font.get()));
}

TEST(LabelStyleMaker, AnEmptyPositionerSilencesItUntilAPositionerArrives)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("LabelStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    Ref<Feeder> hPos = feed(network, maker, "hPos");
    Ref<Feeder> backCol = feed(network, maker, "backCol");
    Ref<Feeder> autoSize = feed(network, maker, "autoSize");
    network.link();
    EXPECT_TRUE(probe->seen.empty()) << "no horizontal positioner yet";
    hPos->send(token(makeObj<PositionerVarTk>(Str("Max"))));
    ASSERT_EQ(probe->seen.size(), 1u);
    // A colour whose supplier sent nothing stays black; automatic size before a token is off.
    EXPECT_EQ(probe->last<LabelStyleTk>()->getBackCol(), Col24(0, 0, 0));
    EXPECT_FALSE(probe->last<LabelStyleTk>()->isAutoSize());
    EXPECT_EQ(probe->last<LabelStyleTk>()->getHPosit()->getName(), "Max");

    hPos->send(token(makeObj<PositionerTk>(Ref<IPositioner>())));
    backCol->send(color(1, 1, 1));
    ComponentNetwork::inject(maker, "vPos", token(makeObj<PositionerVarTk>(Str("Min"))));
    EXPECT_EQ(probe->seen.size(), 1u) << "silent while the positioner is empty";
    hPos->send(token(makeObj<PositionerVarTk>(Str("Min"))));
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->last<LabelStyleTk>()->getBackCol(), Col24(255, 255, 255));
    EXPECT_EQ(probe->last<LabelStyleTk>()->getVPosit()->getName(), "Min");
}

TEST(EditStyleMaker, UnconnectedEmitsFiveStylesTheLastWithEveryDefault)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("EditStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    network.link();
    ASSERT_EQ(probe->seen.size(), 5u);
    Ref<EditStyleTk> first = probe->at<EditStyleTk>(0);
    EXPECT_EQ(first->getBorderStyle()->getName(), "Frame");
    EXPECT_EQ(first->getBackCol(), Col24(0, 0, 0));
    EXPECT_EQ(first->getForeCol(), Col24(0, 0, 0));
    EXPECT_FALSE(first->isAutoSize());
    EXPECT_EQ(first->getTabDist(), 0);
    EXPECT_EQ(probe->at<EditStyleTk>(1)->getBackCol(), Col24(255, 253, 240));   // the edit background
    // One more default each time: the text colour, then automatic size, then the distance.
    EXPECT_FALSE(probe->at<EditStyleTk>(2)->isAutoSize());
    EXPECT_TRUE(probe->at<EditStyleTk>(3)->isAutoSize());
    EXPECT_EQ(probe->at<EditStyleTk>(3)->getTabDist(), 0);
    Ref<EditStyleTk> last = probe->at<EditStyleTk>(4);
    EXPECT_EQ(last->getBackCol(), Col24(255, 253, 240));
    EXPECT_EQ(last->getForeCol(), Col24(0, 0, 0));
    EXPECT_TRUE(last->isAutoSize());
    EXPECT_EQ(last->getTabDist(), 3000);
    EXPECT_EQ(last->getFont()->getFaceName(), "Arial");
}

TEST(EditStyleMaker, WaitsForAFontAndPassesTheTabDistanceUnbounded)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("EditStyleMaker");
    Ref<Probe> probe = watch(network, maker, "style");
    Ref<Feeder> font = feed(network, maker, "font");
    network.link();
    ComponentNetwork::inject(maker, "tabDist", token(makeObj<IntTk>(12)));
    ComponentNetwork::inject(maker, "backCol", color(1, 0, 0));
    EXPECT_TRUE(probe->seen.empty());
    font->send(token(makeObj<FontTk>(Str("Courier"), 10)));
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->last<EditStyleTk>()->getTabDist(), 12);
    EXPECT_EQ(probe->last<EditStyleTk>()->getBackCol(), Col24(255, 0, 0));

    for (int32_t distance : {0, -5}) {
        ComponentNetwork::inject(maker, "tabDist", token(makeObj<IntTk>(distance)));
        EXPECT_EQ(probe->last<EditStyleTk>()->getTabDist(), distance);
    }
    const size_t before = probe->seen.size();
    ComponentNetwork::inject(maker, "autoSize", token(makeObj<BoolTk>(false)));
    ComponentNetwork::inject(maker, "autoSize", token(makeObj<BoolTk>(false)));
    ASSERT_EQ(probe->seen.size(), before + 2);
    EXPECT_NE(probe->at<EditStyleTk>(before).get(), probe->at<EditStyleTk>(before + 1).get());
    EXPECT_FALSE(probe->last<EditStyleTk>()->isAutoSize());

    // A border token without a border style silences it.
    ComponentNetwork::inject(maker, "border", token(makeObj<BorderStyleTk>(Ref<IBorderStyle>())));
    ComponentNetwork::inject(maker, "tabDist", token(makeObj<IntTk>(7)));
    EXPECT_EQ(probe->seen.size(), before + 2);
}

} // namespace
} // namespace styles_test
