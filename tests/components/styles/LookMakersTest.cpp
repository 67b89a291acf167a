// The widget look and background makers and the floating positioner.
#include "StylesTestSupport.h"

#include "components/styles/Positioners.h"
#include "components/styles/WidgetLooks.h"
#include "core/ColorTables.h"
#include "platform/gui/SystemColors.h"
#include "tokens/PictureTokens.h"

#include <limits>

namespace styles_test {
namespace {

Ref<Token> color(float r, float g, float b) { return token(makeObj<ColorTk>(r, g, b)); }

Col24 baseOf(const Ref<Probe>& probe, size_t index)
{
    Ref<WidgetLookTk> look = probe->at<WidgetLookTk>(index);
    EXPECT_TRUE(look);
    Ref<CustomWidgetLook> custom = look ? refCast<CustomWidgetLook>(look->value()) : Ref<CustomWidgetLook>();
    EXPECT_TRUE(custom);
    return custom ? custom->base3DColor.get() : Col24();
}

TEST(WidgetLookMaker, EveryColourANewCustomLook)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("WidgetLookMaker");
    Ref<Probe> probe = watch(network, maker, "look");
    network.link();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(baseOf(probe, 0), Col24(192, 192, 192));   // 0.75 falls in the entry of 192

    struct Case {
        float r, g, b;
        Col24 base;
    };
    const Case cases[] = {
        {0.3f, 0.3f, 0.3f, Col24(76, 76, 76)},
        {1.0f, 0.5f, 0.0f, Col24(255, 128, 0)},
        {1.3f, -0.2f, 0.0f, Col24(255, 0, 0)},
        {byteToUnit[17], byteToUnit[200], byteToUnit[254], Col24(17, 200, 254)},   // bytes come back as they were
    };
    for (const Case& each : cases) {
        ComponentNetwork::inject(maker, "baseCol", color(each.r, each.g, each.b));
        EXPECT_EQ(baseOf(probe, probe->seen.size() - 1), each.base) << each.r << " " << each.g << " " << each.b;
    }
    // The same colour again: a new token with a new look.
    const size_t before = probe->seen.size();
    ComponentNetwork::inject(maker, "baseCol", color(0.3f, 0.3f, 0.3f));
    ComponentNetwork::inject(maker, "baseCol", color(0.3f, 0.3f, 0.3f));
    ASSERT_EQ(probe->seen.size(), before + 2);
    EXPECT_NE(probe->at<WidgetLookTk>(before)->value().get(), probe->at<WidgetLookTk>(before + 1)->value().get());
}

// A picture token of one colour.
class PlainPicture : public ColorPicToken {
    VN_OBJ(PlainPicture)
    PlainPicture() = default;
    PlainPicture(Dims size, Col24 color) : m_size(size), m_color(color) {}
    Dims getSize() override { return m_size; }
    void getPixel(PicPoint, Col24& out) override { out = m_color; }

private:
    Dims m_size{};
    Col24 m_color{};
};

TEST(BackgroundMaker, UnconnectedEmitsThreeBackgroundsInInputOrder)
{
    plat::setSystemColor(plat::SystemColor::ButtonFace, plat::rgb(7, 8, 9));
    ComponentNetwork network;
    Ref<Processor> maker = network.add("BackgroundMaker");
    plat::resetSystemColors();
    Ref<Probe> probe = watch(network, maker, "background");
    network.link();
    ASSERT_EQ(probe->seen.size(), 3u);
    Ref<BackgroundTk> first = probe->at<BackgroundTk>(0);
    EXPECT_EQ(first->col.get(), Col24(7, 8, 9));
    EXPECT_FALSE(first->picTk);
    EXPECT_FALSE(first->picMapping);
    Ref<BackgroundTk> second = probe->at<BackgroundTk>(1);
    EXPECT_TRUE(refCast<ColorPicVarTk>(Ref<ColorPicToken>(second->picTk.get())));
    EXPECT_EQ(second->pictureCopy(), nullptr) << "the default picture is empty";
    EXPECT_FALSE(second->picMapping);
    Ref<BackgroundTk> third = probe->at<BackgroundTk>(2);
    ASSERT_TRUE(third->picMapping);
    EXPECT_EQ(third->picMapping->getName(), "Simple");
    EXPECT_EQ(third->picTk.get(), second->picTk.get());
}

TEST(BackgroundMaker, PictureBeforeAnyColourIsOnBlackAndEachBackgroundCopiesThePicture)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("BackgroundMaker");
    Ref<Probe> probe = watch(network, maker, "background");
    Ref<PlainPicture> picture = makeObj<PlainPicture>(Dims{3, 2}, Col24(1, 2, 3));
    ComponentNetwork::inject(maker, "picture", token(picture));
    ASSERT_EQ(probe->seen.size(), 1u);
    Ref<BackgroundTk> background = probe->last<BackgroundTk>();
    EXPECT_EQ(background->col.get(), Col24(0, 0, 0));
    EXPECT_EQ(background->picTk.get(), static_cast<ColorPicToken*>(picture.get()));
    ASSERT_NE(background->pictureCopy(), nullptr);
    EXPECT_EQ(background->pictureCopy()->getSize(), (Dims{3, 2}));

    ComponentNetwork::inject(maker, "mapping", token(makeObj<PicMappingVarTk>(Str("Tiled"))));
    ComponentNetwork::inject(maker, "color", color(1, 0, 0));
    ASSERT_EQ(probe->seen.size(), 3u);
    Ref<BackgroundTk> last = probe->last<BackgroundTk>();
    EXPECT_EQ(last->col.get(), Col24(255, 0, 0));
    EXPECT_EQ(last->picMapping->getName(), "Tiled");
    EXPECT_NE(last->pictureCopy(), background->pictureCopy()) << "a copy of its own";
    ASSERT_NE(last->pictureCopy(), nullptr);
}

TEST(BackgroundMaker, BackgroundsDrawTheirColourThenThePictureThroughTheMapping)
{
    vn::testing::Canvas canvas(8, 4);
    Ref<PlainPicture> picture = makeObj<PlainPicture>(Dims{2, 1}, Col24(0, 250, 0));
    Ref<BackgroundTk> tiled = makeObj<BackgroundTk>(Col24(250, 0, 0), picture,
                                                    makeObj<PicMappingVarTk>(Str("Tiled"))->getMapping());
    EXPECT_TRUE(tiled->draw(canvas.dc, PosDims{1, 1, 5, 2}));
    const Legend legend{{'.', vn::testing::kBackground}, {'r', plat::rgbPixel(250, 0, 0)}, {'g', plat::rgbPixel(0, 250, 0)}};
    EXPECT_EQ(pixelRows(canvas, legend), (std::vector<std::string>{"........", ".gggggg.", ".gggggg.", "........"}));

    vn::testing::Canvas plain(8, 4);
    Ref<BackgroundTk> noMapping = makeObj<BackgroundTk>(Col24(250, 0, 0), picture, Ref<IPicMapping>());
    EXPECT_TRUE(noMapping->draw(plain.dc, PosDims{1, 1, 5, 2}));
    EXPECT_EQ(pixelRows(plain, legend), (std::vector<std::string>{"........", ".rrrrr..", ".rrrrr..", "........"}));
    EXPECT_FALSE(makeObj<NullBackground>()->draw(plain.dc, PosDims{0, 0, 8, 4}));
}

float ratioOf(const Ref<Probe>& probe)
{
    Ref<PositionerTk> last = probe->last<PositionerTk>();
    EXPECT_TRUE(last);
    Ref<FloatPos> floating = last ? refCast<FloatPos>(last->getPositioner()) : Ref<FloatPos>();
    EXPECT_TRUE(floating);
    return floating ? floating->ratio.get() : -1.0f;
}

TEST(FloatingPos, EveryRealANewFloatingPositionerClampedToTheUnitRange)
{
    ComponentNetwork network;
    Ref<Processor> maker = network.add("FloatingPos");
    Ref<Probe> probe = watch(network, maker, "pos");
    network.link();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(ratioOf(probe), 0.0f);
    EXPECT_EQ(probe->last<PositionerTk>()->getPositioner()->getOffset(100, 20), 0) << "like Min";

    for (auto [given, kept] : {std::pair{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {1.0f, 1.0f},
                               {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        ComponentNetwork::inject(maker, "ratio", token(makeObj<RealTk>(given)));
        EXPECT_EQ(ratioOf(probe), kept) << given;
    }
    ComponentNetwork::inject(maker, "ratio", token(makeObj<RealTk>(0.3f)));
    EXPECT_EQ(probe->last<PositionerTk>()->getPositioner()->getOffset(100, 20), 24);
    const size_t before = probe->seen.size();
    ComponentNetwork::inject(maker, "ratio", token(makeObj<RealTk>(0.3f)));
    EXPECT_NE(probe->at<PositionerTk>(before - 1)->getPositioner().get(), probe->last<PositionerTk>()->getPositioner().get());
    // Another class on the input is dropped.
    ComponentNetwork::inject(maker, "ratio", token(makeObj<IntTk>(1)));
    EXPECT_EQ(probe->seen.size(), before + 1);
}

} // namespace
} // namespace styles_test
