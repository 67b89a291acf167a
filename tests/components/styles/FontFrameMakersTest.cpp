// The font maker (emits only on a change) and the frame border-style makers.
#include "StylesTestSupport.h"

#include "components/styles/BorderStyles.h"
#include "core/Exceptions.h"

namespace styles_test {
namespace {

Ref<Token> text(const char* value) { return token(makeObj<TextTk>(Str(value))); }
Ref<Token> integer(int32_t value) { return token(makeObj<IntTk>(value)); }
Ref<Token> boolean(bool value) { return token(makeObj<BoolTk>(value)); }

std::string fontText(const Ref<Probe>& probe, size_t index)
{
    Ref<FontTk> font = probe->at<FontTk>(index);
    return font ? font->getText().c_str() : "none";
}

TEST(FontMaker, EmitsOnlyWhenAValueChanges)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("FontMaker");
    Ref<Probe> probe = watch(network, maker, "font");
    // Equal to the initial values: nothing.
    ComponentNetwork::inject(maker, "bold", boolean(false));
    ComponentNetwork::inject(maker, "size", integer(16));
    ComponentNetwork::inject(maker, "faceName", text("Arial"));
    EXPECT_TRUE(probe->seen.empty());

    ComponentNetwork::inject(maker, "faceName", text("arial"));   // case-sensitive
    ComponentNetwork::inject(maker, "faceName", text("MS Sans Serif"));
    ComponentNetwork::inject(maker, "size", integer(12));
    ComponentNetwork::inject(maker, "size", integer(12));   // the same again: once
    ComponentNetwork::inject(maker, "italic", boolean(true));
    ComponentNetwork::inject(maker, "underline", boolean(true));
    ComponentNetwork::inject(maker, "strikeThrough", boolean(true));
    ComponentNetwork::inject(maker, "bold", boolean(true));
    ComponentNetwork::inject(maker, "size", integer(-8));   // unbounded
    ComponentNetwork::inject(maker, "size", integer(0));
    const std::vector<std::string> expected{
        "arial, 16",
        "MS Sans Serif, 16",
        "MS Sans Serif, 12",
        "MS Sans Serif, 12, Italic",
        "MS Sans Serif, 12, Italic, Underline",
        "MS Sans Serif, 12, Italic, Underline, StrikeThrough",
        "MS Sans Serif, 12, Bold, Italic, Underline, StrikeThrough",
        "MS Sans Serif, -8, Bold, Italic, Underline, StrikeThrough",
        "MS Sans Serif, 0, Bold, Italic, Underline, StrikeThrough",
    };
    ASSERT_EQ(probe->seen.size(), expected.size());
    for (size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(fontText(probe, n), expected[n]) << n;
    EXPECT_NE(probe->seen[0].get(), probe->seen[1].get());
}

TEST(FontMaker, UnconnectedEmitsForTheEmptyFaceAndTheZeroSize)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("FontMaker");
    Ref<Probe> probe = watch(network, maker, "font");
    network.link();
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->at<FontTk>(0)->getFaceName(), "");
    EXPECT_EQ(probe->at<FontTk>(0)->getSize(), 16);
    EXPECT_EQ(probe->at<FontTk>(1)->getFaceName(), "");
    EXPECT_EQ(probe->at<FontTk>(1)->getSize(), 0);
}

Ref<FrameBorderStyle> frameOf(const Ref<Probe>& probe, size_t index)
{
    Ref<BorderStyleTk> border = probe->at<BorderStyleTk>(index);
    EXPECT_TRUE(border);
    return border ? refCast<FrameBorderStyle>(border->getBorderStyle()) : Ref<FrameBorderStyle>();
}

TEST(FrameMaker, EveryTokenANewFrameOfTheLatestColourAndWidth)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("FrameMaker");
    Ref<Probe> probe = watch(network, maker, "border");
    network.link();
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(frameOf(probe, 0)->margins.get(), 0);
    EXPECT_EQ(frameOf(probe, 1)->margins.get(), 1);
    EXPECT_EQ(frameOf(probe, 1)->col.get(), Col24(0, 0, 0));

    ComponentNetwork::inject(maker, "col", token(makeObj<ColorTk>(1.0f, 0.5f, 0.0f)));
    EXPECT_EQ(frameOf(probe, 2)->col.get(), Col24(255, 128, 0));
    ComponentNetwork::inject(maker, "col", token(makeObj<ColorTk>(-1.0f, 2.0f, 0.0f)));
    EXPECT_EQ(frameOf(probe, 3)->col.get(), Col24(0, 255, 0));
    for (int32_t width : {3, 3, 0, -4})
        ComponentNetwork::inject(maker, "width", integer(width));
    ASSERT_EQ(probe->seen.size(), 8u);
    EXPECT_NE(frameOf(probe, 4).get(), frameOf(probe, 5).get());
    EXPECT_EQ(frameOf(probe, 5)->margins.get(), 3);
    EXPECT_EQ(frameOf(probe, 6)->margins.get(), 0);
    EXPECT_EQ(frameOf(probe, 7)->margins.get(), -4);
    EXPECT_EQ(frameOf(probe, 7)->col.get(), Col24(0, 255, 0));
}

TEST(OpenFrameMaker, OpenOnThePlacementsSide)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("OpenFrameMaker");
    Ref<Probe> probe = watch(network, maker, "border");
    network.link();
    ASSERT_EQ(probe->seen.size(), 1u);
    auto openSide = [&] {
        Ref<OpenDlgModalFrameBorderStyle> open =
            refCast<OpenDlgModalFrameBorderStyle>(probe->last<BorderStyleTk>()->getBorderStyle());
        EXPECT_TRUE(open);
        return open ? open->openBorder.get() : -1;
    };
    EXPECT_EQ(openSide(), 0);
    for (auto [name, side] : {std::pair{"Bottom", 1}, {"Left", 2}, {"Right", 3}, {"Right", 3}}) {
        ComponentNetwork::inject(maker, "openEdge", token(makeObj<PlacementVarTk>(Str(name))));
        EXPECT_EQ(openSide(), side) << name;
    }
    EXPECT_EQ(probe->seen.size(), 5u);
    // A placement token without a placement raises and changes nothing.
    EXPECT_THROW(ComponentNetwork::inject(maker, "openEdge", token(makeObj<PlacementTk>(Ref<IPlacement>()))),
                 ConcreteUndefinedExcep);
    EXPECT_EQ(probe->seen.size(), 5u);
    ComponentNetwork::inject(maker, "openEdge", token(makeObj<PlacementTk>(makeObj<PlacementVarTk>(Str("Top"))->getPlacement())));
    EXPECT_EQ(openSide(), 0);
}

} // namespace
} // namespace styles_test
