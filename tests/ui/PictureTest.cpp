// 24-bit pictures: layout, pixel operations, lines over empty pixels, the factory's limits and
// drawing onto a device context.
#include "core/Exceptions.h"
#include "tokens/PictureTokens.h"
#include "ui/Picture24.h"
#include "UiTestSupport.h"

#include <memory>

namespace vn {
namespace {

std::unique_ptr<Picture24> makePicture(int16_t width, int16_t height)
{
    return std::unique_ptr<Picture24>(ConcretePictureFactory::shared().createPicture({width, height}));
}

TEST(PictureTest, LayoutIsABottomUpDibWithRowsPaddedToFourBytes)
{
    struct Case {
        int16_t width, height;
        int32_t stride;
    };
    const Case cases[] = {{1, 1, 4}, {3, 2, 12}, {5, 3, 16}, {4, 1, 12}, {0, 4, 0}};
    for (const Case& c : cases) {
        auto picture = makePicture(c.width, c.height);
        ASSERT_TRUE(picture);
        auto* win = dynamic_cast<WinPicture24*>(picture.get());
        ASSERT_TRUE(win);
        EXPECT_EQ(win->stride(), c.stride);
        EXPECT_EQ(picture->getDims(), (Dims{c.width, c.height}));
        EXPECT_EQ(win->header().size, 40u);
        EXPECT_EQ(win->header().width, c.width);
        EXPECT_EQ(win->header().height, c.height);
        EXPECT_EQ(win->header().planes, 1);
        EXPECT_EQ(win->header().bitCount, 24);
        EXPECT_EQ(win->header().imageSize, uint32_t(c.stride * c.height));
        EXPECT_FALSE(picture->query(0));
        if (c.height > 1) {
            EXPECT_EQ(picture->getPixelAddress({0, 1}) - picture->getPixelAddress({0, 0}), c.stride);
        }
    }
}

TEST(PictureTest, PixelsAreBlueGreenRedBytes)
{
    auto picture = makePicture(3, 2);
    picture->setPixel({2, 1}, Col24(10, 20, 30));
    const uint8_t* bytes = picture->getPixelAddress({2, 1});
    EXPECT_EQ(bytes[0], 30);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 10);
    Col24 color;
    picture->getPixel({2, 1}, color);
    EXPECT_EQ(color, Col24(10, 20, 30));
    picture->getPixel({0, 0}, color);
    EXPECT_EQ(color, Col24(0, 0, 0)) << "a new picture is black";
}

TEST(PictureTest, FillBlendAndClear)
{
    auto picture = makePicture(6, 5);
    picture->fillRect({1, 1, 3, 2}, Col24(255, 0, 0));
    for (int16_t y = 0; y < 5; ++y)
        for (int16_t x = 0; x < 6; ++x) {
            Col24 color;
            picture->getPixel({x, y}, color);
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            EXPECT_EQ(color, inside ? Col24(255, 0, 0) : Col24()) << x << "," << y;
        }
    picture->blendRect({1, 1, 1, 1}, Col24(0, 0, 255), 0.5f);
    Col24 mixed;
    picture->getPixel({1, 1}, mixed);
    EXPECT_EQ(mixed, Col24(128, 0, 128));
    EXPECT_TRUE(picture->hasEmptyPixel({0, 0, 6, 5}));
    picture->clear();
    picture->getPixel({2, 2}, mixed);
    EXPECT_EQ(mixed, Col24());
}

TEST(PictureTest, HasEmptyPixelLooksAtTheBlueByte)
{
    auto picture = makePicture(4, 4);
    picture->fillRect({0, 0, 4, 4}, Col24(0, 0, 1));
    EXPECT_FALSE(picture->hasEmptyPixel({0, 0, 4, 4}));
    picture->setPixel({3, 3}, Col24(255, 255, 0));
    EXPECT_TRUE(picture->hasEmptyPixel({0, 0, 4, 4}));
    EXPECT_FALSE(picture->hasEmptyPixel({0, 0, 3, 3}));
    EXPECT_FALSE(picture->hasEmptyPixel({3, 3, 1, 0})) << "no rows";
    EXPECT_FALSE(picture->hasEmptyPixel({3, 3, 1, -2}));
    picture->clear();
    EXPECT_TRUE(picture->hasEmptyPixel({0, 0, 1, 1}));
}

TEST(PictureTest, LinesAreDrawnOnlyIntoEmptyPixels)
{
    auto picture = makePicture(8, 8);
    picture->drawLineOverEmpty({0, 0}, {4, 2}, Col24(50, 60, 0));
    auto painted = [&] {
        std::vector<std::pair<int, int>> out;
        for (int16_t y = 0; y < 8; ++y)
            for (int16_t x = 0; x < 8; ++x) {
                Col24 c;
                picture->getPixel({x, y}, c);
                if (c != Col24())
                    out.push_back({x, y});
            }
        return out;
    };
    const auto first = painted();
    EXPECT_EQ(first.size(), 5u);
    EXPECT_EQ(first.front(), (std::pair<int, int>{0, 0}));
    EXPECT_EQ(first.back(), (std::pair<int, int>{4, 2}));
    Col24 color;
    picture->getPixel({0, 0}, color);
    EXPECT_EQ(color, Col24(50, 60, 1)) << "a blue byte of 0 is drawn as 1";
    picture->drawLineOverEmpty({0, 0}, {4, 2}, Col24(9, 9, 9));
    EXPECT_EQ(painted(), first);
    picture->getPixel({4, 2}, color);
    EXPECT_EQ(color, Col24(50, 60, 1)) << "drawn again in another colour it changes none";

    // Steep and backwards lines: one pixel per row, end points included.
    auto steep = makePicture(8, 8);
    steep->drawLineOverEmpty({5, 7}, {3, 0}, Col24(1, 1, 1));
    int count = 0;
    for (int16_t y = 0; y < 8; ++y)
        for (int16_t x = 0; x < 8; ++x) {
            Col24 c;
            steep->getPixel({x, y}, c);
            count += c.blue != 0;
        }
    EXPECT_EQ(count, 8);
    steep->getPixel({3, 0}, color);
    EXPECT_EQ(color.blue, 1);
}

TEST(PictureTest, FactoryRefusesNegativeAndOversizedPictures)
{
    PictureFactory& factory = ConcretePictureFactory::shared();
    EXPECT_EQ(factory.createPicture({-1, 5}), nullptr);
    EXPECT_EQ(factory.createPicture({5, -1}), nullptr);
    EXPECT_EQ(factory.createPicture({32767, 32767}), nullptr) << "beyond the pixel store limit, never allocated";
    std::unique_ptr<Picture24> empty(factory.createPicture({0, 0}));
    EXPECT_TRUE(empty);
}

TEST(TrueDisplayTest, DrawsBottomUpPicturesUnscaled)
{
    testing::Canvas canvas(16, 16);
    auto picture = makePicture(3, 2);
    picture->setPixel({0, 0}, Col24(255, 0, 0));   // bottom-left
    picture->setPixel({2, 1}, Col24(0, 255, 0));   // top-right
    TrueDisplay::drawPicture(picture.get(), {0, 0}, {4, 5, 3, 2}, canvas.dc);
    EXPECT_EQ(canvas.at(4, 6), plat::rgbPixel(255, 0, 0));
    EXPECT_EQ(canvas.at(6, 5), plat::rgbPixel(0, 255, 0));
    EXPECT_EQ(canvas.at(5, 5), plat::rgbPixel(0, 0, 0));
    EXPECT_EQ(canvas.at(7, 5), testing::kBackground);

    // A source position counts from the bottom-left: (2, 1) is the top-right pixel.
    testing::Canvas one(4, 4);
    TrueDisplay::drawPicture(picture.get(), {2, 1}, {0, 0, 1, 1}, one.dc);
    EXPECT_EQ(one.at(0, 0), plat::rgbPixel(0, 255, 0));
}

class OtherPicture : public Picture24 {
public:
    Dims getDims() const override { return {1, 1}; }
    bool query(int32_t) const override { return false; }
    void clear() override {}
    void setPixel(Point16, const Col24&) override {}
    void fillRect(const PosDims&, const Col24&) override {}
    void blendRect(const PosDims&, const Col24&, float) override {}
    void drawLineOverEmpty(Point16, Point16, const Col24&) override {}
    void getPixel(Point16, Col24&) const override {}
    uint8_t* getPixelAddress(Point16) override { return m_pixel; }
    bool hasEmptyPixel(const PosDims&) const override { return false; }

private:
    uint8_t m_pixel[3] = {};
};

TEST(TrueDisplayTest, OtherPictureKindsAreLoggedAndNotDrawn)
{
    testing::FatalLogCapture log;
    testing::Canvas canvas(4, 4);
    OtherPicture other;
    TrueDisplay::drawPicture(&other, {0, 0}, {0, 0, 1, 1}, canvas.dc);
    TrueDisplay::drawPicture(nullptr, {0, 0}, {0, 0, 1, 1}, canvas.dc);
    EXPECT_TRUE(canvas.changed().empty());
    const std::vector<std::string> expected(2, "TrueDisplay::drawPicture (Picture24 *,...) : invalid picture type");
    EXPECT_EQ(log.lines(), expected);
}

} // namespace
} // namespace vn

namespace vn {
namespace {

TEST(CopyColorPicTest, CopiesTheCommonPartOfBothSizes)
{
    auto source = std::unique_ptr<WinPicture24>(static_cast<WinPicture24*>(makePicture(3, 2).release()));
    for (int16_t y = 0; y < 2; ++y)
        for (int16_t x = 0; x < 3; ++x)
            source->setPixel(Point16{x, y}, Col24(uint8_t(10 * x + 1), uint8_t(y + 1), 7));
    Ref<ColorPicToken> token = makeObj<PixMapPictureToken>(std::unique_ptr<ColorPicture>(source.release()));
    auto target = makePicture(2, 4);
    target->fillRect({0, 0, 2, 4}, Col24(99, 99, 99));
    copyColorPic(token, *target);
    for (int16_t y = 0; y < 4; ++y)
        for (int16_t x = 0; x < 2; ++x) {
            Col24 color;
            target->getPixel({x, y}, color);
            EXPECT_EQ(color, y < 2 ? Col24(uint8_t(10 * x + 1), uint8_t(y + 1), 7) : Col24(99, 99, 99)) << x << "," << y;
        }
    Ref<ColorPicToken> none = makeObj<NullColorPicToken>();
    copyColorPic(none, *target);   // 0 x 0: nothing copied
    Col24 color;
    target->getPixel({0, 0}, color);
    EXPECT_EQ(color, Col24(1, 1, 7));
    EXPECT_THROW(copyColorPic(Ref<ColorPicToken>(), *target), ConcreteUndefinedExcep);
}

} // namespace
} // namespace vn
