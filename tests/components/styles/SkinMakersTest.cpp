// The skin maker and skin details: when a skin is made, that it links the very objects that
// arrived, and the proxies that take it apart again.
#include "StylesTestSupport.h"

#include "core/ColorTables.h"
#include "core/Exceptions.h"
#include "tokens/SkinTokens.h"
#include "tokens/StyleProxyTokens.h"

namespace styles_test {
namespace {

const char* const s_parts[] = {"buttonStyle", "labelStyle",    "editStyle",     "displayStyle",
                               "listBoxStyle", "sliderStyle", "tabStripStyle", "backCol"};

// One new token of each part's kind, in part order.
std::vector<Ref<Token>> someParts()
{
    Ref<IFontDef> font(makeObj<FontTk>(Str("Courier"), 9).get());
    return {token(makeObj<ButtonStyleTk>(font, Col24(1, 1, 1))),
            token(makeObj<LabelStyleDefaultTk>()),
            token(makeObj<EditStyleTk>(Ref<IBorderStyle>(), font, Col24(2, 2, 2), Col24(), true, 5)),
            token(makeObj<EditStyleTk>(Ref<IBorderStyle>(), font, Col24(3, 3, 3), Col24(), true, 6)),
            token(makeObj<ListBoxStyleDefaultTk>()),
            token(makeObj<StdSliderStyleTk>(Ref<IBorderStyle>(), 30)),
            token(makeObj<TabStripStyleDefaultTk>()),
            token(makeObj<ColorVarTk>(0.5f, 0.5f, 0.5f))};
}

Obj* objOf(Obj* object) { return object; }

// The eight parts of a skin as objects, in slot order.
std::vector<Obj*> partsOf(SkinToken& skin)
{
    return {objOf(skin.getButtonStyle().get()),  objOf(skin.getLabelStyle().get()),
            objOf(skin.getEditStyle().get()),    objOf(skin.getDisplayStyle().get()),
            objOf(skin.getListBoxStyle().get()), objOf(skin.getSliderStyle().get()),
            objOf(skin.getTabStripStyle().get()), objOf(skin.getBackColor().get())};
}

std::vector<Obj*> objectsOf(const std::vector<Ref<Token>>& tokens)
{
    std::vector<Obj*> out;
    for (const Ref<Token>& each : tokens)
        out.push_back(objOf(each.get()));
    return out;
}

TEST(SkinMaker, UnconnectedEmitsOneSkinOfItsDefaultTokensAndBlack)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("SkinMaker");
    Ref<Probe> probe = watch(network, maker, "skin");
    network.link();
    ASSERT_EQ(probe->seen.size(), 1u);
    Ref<SkinTk> skin = probe->last<SkinTk>();
    std::vector<Ref<Token>> defaults;
    for (const char* part : s_parts)
        defaults.push_back(maker->findInput(Str(part))->getDefaultToken());
    EXPECT_EQ(partsOf(*skin), objectsOf(defaults));
    EXPECT_TRUE(refCast<ButtonStyleDefaultTk>(defaults[0]));
    EXPECT_NE(defaults[2].get(), defaults[3].get()) << "two edit style defaults";
    EXPECT_EQ(refCast<ColorToken>(defaults[7])->toCol24(), Col24(0, 0, 0));
}

TEST(SkinMaker, WaitsForAllEightThenEveryTokenANewSkinOfTheVeryObjects)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("SkinMaker");
    Ref<Probe> probe = watch(network, maker, "skin");
    Ref<Feeder> tabs = feed(network, maker, "tabStripStyle");
    std::vector<Ref<Token>> parts = someParts();
    for (size_t n = 0; n < 8; ++n)
        if (n != 6)
            ComponentNetwork::inject(maker, s_parts[n], parts[n]);
    ComponentNetwork::inject(maker, "buttonStyle", parts[0]);
    EXPECT_TRUE(probe->seen.empty()) << "no tab strip style yet";

    tabs->send(parts[6]);
    ASSERT_EQ(probe->seen.size(), 1u);
    Ref<SkinTk> skin = probe->last<SkinTk>();
    EXPECT_EQ(partsOf(*skin), objectsOf(parts));

    // The same object again makes one more skin, a new one.
    tabs->send(parts[6]);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_NE(probe->seen[0].get(), probe->seen[1].get());

    // The display style is its own part.
    Ref<EditStyleTk> display = makeObj<EditStyleTk>(Ref<IBorderStyle>(), Ref<IFontDef>(), Col24(), Col24(), false, 9);
    ComponentNetwork::inject(maker, "displayStyle", token(display));
    Ref<SkinTk> third = probe->last<SkinTk>();
    EXPECT_EQ(objOf(third->getDisplayStyle().get()), objOf(display.get()));
    EXPECT_EQ(objOf(third->getEditStyle().get()), objOf(parts[2].get()));

    // Linked, not copied: an edit of the colour shows through every skin.
    refCast<ColorVarTk>(parts[7])->setText(Str("10,20,30"));
    for (const Ref<Token>& each : probe->seen) {
        float rgb[3];
        refCast<SkinTk>(each)->getBackColor()->getRGB(rgb);
        EXPECT_EQ(Col24(unitToByte(rgb[0]), unitToByte(rgb[1]), unitToByte(rgb[2])), Col24(10, 20, 30));
    }
}

TEST(SkinDetails, EightProxiesInSlotOrderOfTheSkinsOwnParts)
{
    ComponentNetwork network;
    Ref<Processor> details = network.add("SkinDetails");
    std::vector<std::string> order;
    std::vector<Ref<Probe>> probes;
    for (const char* part : s_parts) {
        probes.push_back(watch(network, details, part));
        probes.back()->order = &order;
        probes.back()->label = part;
    }
    std::vector<Ref<Token>> parts = someParts();
    Ref<SkinTk> skin = makeObj<SkinTk>(refCast<IButtonStyle>(parts[0]), refCast<ILabelStyle>(parts[1]),
                                       refCast<IEditStyle>(parts[2]), refCast<IEditStyle>(parts[3]),
                                       refCast<IListBoxStyle>(parts[4]), refCast<ISliderStyle>(parts[5]),
                                       refCast<ITabStripStyle>(parts[6]), refCast<IColor>(parts[7]));
    ComponentNetwork::inject(details, "skin", token(skin));
    ComponentNetwork::inject(details, "skin", token(skin));
    std::vector<std::string> expected(std::begin(s_parts), std::end(s_parts));
    expected.insert(expected.end(), std::begin(s_parts), std::end(s_parts));
    EXPECT_EQ(order, expected);

    for (size_t n = 0; n < 8; ++n)
        ASSERT_EQ(probes[n]->seen.size(), 2u) << s_parts[n];
    EXPECT_NE(probes[0]->seen[0].get(), probes[0]->seen[1].get()) << "a new proxy each time";
    // Each proxy links the skin's part itself.
    EXPECT_EQ(objOf(probes[0]->last<ButtonStyleProxyTk>()->style.get()), objOf(parts[0].get()));
    EXPECT_EQ(objOf(probes[1]->last<LabelStyleProxyTk>()->style.get()), objOf(parts[1].get()));
    EXPECT_EQ(objOf(probes[2]->last<EditStyleProxyTk>()->style.get()), objOf(parts[2].get()));
    EXPECT_EQ(objOf(probes[3]->last<EditStyleProxyTk>()->style.get()), objOf(parts[3].get()));
    EXPECT_EQ(objOf(probes[4]->last<ListBoxStyleProxyTk>()->style.get()), objOf(parts[4].get()));
    EXPECT_EQ(objOf(probes[5]->last<SliderStyleProxyTk>()->style.get()), objOf(parts[5].get()));
    EXPECT_EQ(objOf(probes[6]->last<TabStripStyleProxyTk>()->style.get()), objOf(parts[6].get()));
    EXPECT_EQ(objOf(probes[7]->last<ColorProxyTk>()->color.get()), objOf(parts[7].get()));
    // Two proxies of one part answer alike.
    EXPECT_EQ(probes[3]->at<EditStyleProxyTk>(0)->getBackCol(), Col24(3, 3, 3));
    EXPECT_EQ(probes[3]->at<EditStyleProxyTk>(1)->getTabDist(), 6);
}

TEST(SkinDetails, AnEmptyPartGivesAProxyThatRaisesWhenRead)
{
    ComponentNetwork network;
    Ref<Processor> details = network.add("SkinDetails");
    Ref<Probe> labels = watch(network, details, "labelStyle");
    Ref<SkinTk> partial = makeObj<SkinTk>(Ref<IButtonStyle>(makeObj<ButtonStyleDefaultTk>().get()), Ref<ILabelStyle>(),
                                          Ref<IEditStyle>(), Ref<IEditStyle>(), Ref<IListBoxStyle>(),
                                          Ref<ISliderStyle>(), Ref<ITabStripStyle>(), Ref<IColor>());
    ComponentNetwork::inject(details, "skin", token(partial));
    ASSERT_EQ(labels->seen.size(), 1u);
    EXPECT_THROW(labels->last<LabelStyleProxyTk>()->getFont(), ConcreteUndefinedExcep);

    // A receiver that reads such a proxy raises during the emission: the parts after it are
    // not emitted.
    Ref<SkinTk> noButton = makeObj<SkinTk>(Ref<IButtonStyle>(), Ref<ILabelStyle>(), Ref<IEditStyle>(),
                                           Ref<IEditStyle>(), Ref<IListBoxStyle>(), Ref<ISliderStyle>(),
                                           Ref<ITabStripStyle>(), Ref<IColor>());
    Ref<Processor> buttonDetails = network.add("ButtonStyleDetails");
    network.connect(details, "buttonStyle", buttonDetails, "style");
    EXPECT_THROW(ComponentNetwork::inject(details, "skin", token(noButton)), ConcreteUndefinedExcep);
    EXPECT_EQ(labels->seen.size(), 1u);
}

TEST(SkinMakerAndDetails, ThePartsThatReachedTheMakerLeaveTheDetails)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("SkinMaker");
    Ref<Processor> details = network.add("SkinDetails");
    network.connect(maker, "skin", details, "skin");
    std::vector<Ref<Probe>> probes;
    for (const char* part : s_parts)
        probes.push_back(watch(network, details, part));
    std::vector<Ref<Token>> parts = someParts();
    for (size_t n = 0; n < 8; ++n)
        ComponentNetwork::inject(maker, s_parts[n], parts[n]);
    ASSERT_EQ(probes[0]->seen.size(), 1u);
    EXPECT_EQ(objOf(probes[0]->last<ButtonStyleProxyTk>()->style.get()), objOf(parts[0].get()));
    EXPECT_EQ(objOf(probes[6]->last<TabStripStyleProxyTk>()->style.get()), objOf(parts[6].get()));
    EXPECT_EQ(objOf(probes[7]->last<ColorProxyTk>()->color.get()), objOf(parts[7].get()));
    EXPECT_EQ(probes[0]->last<ButtonStyleProxyTk>()->getForeCol(), Col24(1, 1, 1));
}

} // namespace
} // namespace styles_test
