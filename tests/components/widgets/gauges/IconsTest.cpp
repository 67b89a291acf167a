// The icons: clicks, pictures cut to the pane on white, pictures chosen through a dictionary
// and read from bitmap files (missing and corrupt files included), regions under the mouse and
// the hover hints of the regions.
#include "GaugesTestSupport.h"

#include "components/widgets/gauges/Icons.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Messages.h"
#include "tests/ui/UiTestSupport.h"

#include <string>
#include <vector>

using namespace gauges_test;

namespace {

const plat::Pixel kWhite = plat::rgbPixel(255, 255, 255);

// Records what reaches it: texts as they are, signals as "*".
class IconWatcher : public StdProcessor {
    VN_OBJ(IconWatcher)
    VN_DATA_INPUT(text);
    VN_EV_INPUT(eventText);
    VN_EV_INPUT(signal);

public:
    IconWatcher()
    {
        declareInput<&IconWatcher::onText>(text, "TextToken");
        declareInput<&IconWatcher::onText>(eventText, "TextToken");
        declareInput<&IconWatcher::onSignal>(signal, "StatelessToken");
    }
    void onText(Ref<TextToken> token) { seen.push_back(token->value().c_str()); }
    void onSignal() { seen.push_back("*"); }
    std::vector<std::string> seen;
};

// A picture whose pixel (x, y) has red 10 x, green 0 and blue 7 (every row alike).
class GradientPic : public ColorPicToken {
    VN_ABSTRACT_OBJ(GradientPic)
public:
    explicit GradientPic(Dims dims) : size(dims) {}
    Dims getSize() override { return size; }
    void getPixel(PicPoint point, Col24& out) override { out = Col24(uint8_t(10 * point.x), 0, 7); }
    Dims size;
};

void put(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// A 24-bit bitmap file of that size, every pixel of one colour.
std::vector<uint8_t> bitmap(int32_t width, int32_t height, const Col24& color)
{
    const uint32_t stride = uint32_t(width * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out;
    put(out, 0x4D42, 2);
    put(out, 0, 4);
    put(out, 0, 4);
    put(out, 54, 4);
    put(out, 40, 4);
    put(out, uint32_t(width), 4);
    put(out, uint32_t(height), 4);
    put(out, 1, 2);
    put(out, 24, 2);
    for (int i = 0; i < 6; ++i)
        put(out, 0, 4);
    for (int32_t y = 0; y < height; ++y)
        for (uint32_t column = 0; column < stride; ++column) {
            const uint32_t part = column % 3;
            out.push_back(column >= uint32_t(width) * 3 ? 0 : part == 0 ? color.blue : part == 1 ? color.green : color.red);
        }
    return out;
}

Ref<Token> text(const char* value) { return Ref<Token>(makeObj<TextVarTk>(Str(value)).get()); }

Ref<MapDico> dictionary(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Ref<MapDico> made = makeObj<MapDico>();
    for (auto [key, image] : pairs)
        made->add(Str(key), Str(image));
    return made;
}

Ref<PolyRegion> region(const char* name, float left, float top, float right, float bottom)
{
    Ref<PolyRegion> made = makeObj<PolyRegion>(Str(name));
    made->addPoint(makeObj<PointConst>(left, top));
    made->addPoint(makeObj<PointConst>(right, top));
    made->addPoint(makeObj<PointConst>(right, bottom));
    made->addPoint(makeObj<PointConst>(left, bottom));
    return made;
}

class IconsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        m_oldBase = getVandrel()->getBasePath();
        getVandrel()->setBasePath(Str(vn::testing::scratchFolder().c_str()));
    }
    void TearDown() override
    {
        getVandrel()->setBasePath(m_oldBase);
        WidgetTest::TearDown();
    }
    static void writePicture(const char* name, const std::vector<uint8_t>& bytes)
    {
        vn::testing::writeFile(vn::testing::scratchFolder() + "/" + name, bytes);
    }
    void mouse(const Ref<FrameProcessor>& icon, plat::MessageId message, int32_t x, int32_t y)
    {
        plat::sendMessage(icon->getPane(), message, 0, plat::pointToLParam({x, y}));
    }
    Ref<IconWatcher> watch(const Ref<Processor>& from, const char* output, const char* input)
    {
        Ref<IconWatcher> watcher = keep(makeObj<IconWatcher>());
        connect(from, output, watcher, input);
        return watcher;
    }
    // Whether the whole pane is white.
    bool allWhite(const Ref<FrameProcessor>& icon, int32_t w, int32_t h)
    {
        for (int32_t y = 0; y < h; y += 3)
            for (int32_t x = 0; x < w; x += 3)
                if (at(icon, x, y) != kWhite)
                    return false;
        return true;
    }

    Str m_oldBase;
};

TEST_F(IconsTest, EveryPressClicksWithOrWithoutAPicture)
{
    Ref<Icon> icon = make<Icon>("Icon", 40, 30);
    Ref<IconWatcher> watcher = watch(icon, "click", "signal");
    mouse(icon, plat::wm::leftButtonDown, 5, 5);
    mouse(icon, plat::wm::leftButtonUp, 5, 5);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"*"}));
    mouse(icon, plat::wm::leftButtonDoubleClick, 39, 29);   // a double click presses again
    mouse(icon, plat::wm::leftButtonUp, 39, 29);
    mouse(icon, plat::wm::mouseMove, 10, 10);
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"*", "*"}));
}

TEST_F(IconsTest, PicturesAreCutToThePaneOnWhite)
{
    Ref<Icon> icon = make<Icon>("Icon", 40, 30);
    icon->redraw();
    EXPECT_TRUE(allWhite(icon, 40, 30));
    inject(icon, "picture", Ref<Token>(makeObj<GradientPic>(Dims{60, 10}).get()));
    EXPECT_EQ(at(icon, 39, 9), plat::rgbPixel(uint8_t(390), 0, 7));   // cut at the right edge
    EXPECT_EQ(at(icon, 3, 4), plat::rgbPixel(30, 0, 7));
    EXPECT_EQ(at(icon, 3, 10), kWhite);
    EXPECT_EQ(at(icon, 39, 29), kWhite);
    inject(icon, "picture", Ref<Token>(makeObj<GradientPic>(Dims{0, 0}).get()));
    EXPECT_TRUE(allWhite(icon, 40, 30));
    // The same through a MultiIcon.
    Ref<MultiIcon> multi = make<MultiIcon>("MultiIcon", 20, 20);
    inject(multi, "picture", Ref<Token>(makeObj<GradientPic>(Dims{5, 5}).get()));
    EXPECT_EQ(at(multi, 4, 4), plat::rgbPixel(40, 0, 7));
    EXPECT_EQ(at(multi, 5, 4), kWhite);
}

TEST_F(IconsTest, UnconnectedIconShowsTheFileOfItsDefaultPicture)
{
    writePicture("default.bmp", bitmap(4, 3, Col24(10, 20, 30)));
    Ref<Icon> icon = make<Icon>("Icon", 20, 20);
    Ref<InputPort> input = icon->findInput(Str("picture"));
    auto* named = dynamic_cast<ColorPicVarTk*>(input->getDefaultToken().get());
    ASSERT_NE(named, nullptr);
    link();
    EXPECT_TRUE(allWhite(icon, 20, 20));   // no file named
    named->setText(Str("default.bmp"));
    link();
    EXPECT_EQ(at(icon, 3, 2), plat::rgbPixel(10, 20, 30));
    EXPECT_EQ(at(icon, 4, 2), kWhite);
}

TEST_F(IconsTest, DictionaryPicturesMissingAndCorruptFiles)
{
    writePicture("good.bmp", bitmap(6, 4, Col24(0, 0, 250)));
    writePicture("corrupt.bmp", {'B', 'M', 1, 2, 3});
    Ref<MapDico> pictures = dictionary({{"good", "good.bmp"}, {"corrupt", "corrupt.bmp"}, {"gone", "gone.bmp"}});
    const plat::Pixel blue = plat::rgbPixel(0, 0, 250);
    for (const char* type : {"DicoIcon", "DicoMultiIcon"}) {
        SCOPED_TRACE(type);
        Ref<ColPicDisplay> icon = make<ColPicDisplay>(type, 20, 20);
        // An id before any dictionary is only kept.
        inject(icon, "picId", text("good"));
        EXPECT_EQ(icon->buffer(), nullptr);
        inject(icon, "picDico", Ref<Token>(pictures.get()));
        EXPECT_EQ(at(icon, 5, 3), blue);
        EXPECT_EQ(at(icon, 6, 3), kWhite);
        struct Case {
            const char* id;
            bool shown;
            int logged;   // -1: not checked (the empty name resolves to the base folder itself)
        };
        for (const Case& c : {Case{"gone", false, false}, Case{"good", true, false}, Case{"corrupt", false, true},
                              Case{"unknown", false, false}, Case{"good", true, false}, Case{"", false, -1}}) {
            SCOPED_TRACE(c.id);
            vn::testing::FatalLogCapture log;
            inject(icon, "picId", text(c.id));
            EXPECT_EQ(at(icon, 0, 0), c.shown ? blue : kWhite);
            EXPECT_EQ(icon->buffer() != nullptr, c.shown);
            std::vector<std::string> lines = log.lines();
            if (c.logged >= 0) {
                EXPECT_EQ(!lines.empty() && lines.back().rfind("Cannot read the picture file ", 0) == 0, c.logged == 1);
            }
        }
        // The same id again reads the file again; so does the same dictionary again.
        inject(icon, "picId", text("good"));
        writePicture("good.bmp", bitmap(6, 4, Col24(0, 200, 0)));
        EXPECT_EQ(at(icon, 0, 0), blue);
        inject(icon, "picId", text("good"));
        EXPECT_EQ(at(icon, 0, 0), plat::rgbPixel(0, 200, 0));
        writePicture("good.bmp", bitmap(6, 4, Col24(0, 0, 250)));
        inject(icon, "picDico", Ref<Token>(pictures.get()));
        EXPECT_EQ(at(icon, 0, 0), blue);
        // A NullDico: the id is the file name.
        inject(icon, "picDico", Ref<Token>(makeObj<NullDico>().get()));
        EXPECT_EQ(at(icon, 0, 0), kWhite);   // "good" names no file
        inject(icon, "picId", text("good.bmp"));
        EXPECT_EQ(at(icon, 0, 0), blue);
    }
}

TEST_F(IconsTest, RegionsUnderTheMouseAndPressed)
{
    for (const char* type : {"MultiIcon", "DicoMultiIcon"}) {
        SCOPED_TRACE(type);
        Ref<MultiRegionsIcon> icon = make<MultiRegionsIcon>(type, 50, 50);
        Ref<IconWatcher> pressed = watch(icon, "select", "eventText");
        Ref<IconWatcher> under = watch(icon, "curRegion", "text");
        mouse(icon, plat::wm::leftButtonDown, 5, 5);   // no regions yet
        mouse(icon, plat::wm::mouseMove, 5, 5);
        Ref<ConcreteRegions> regions = makeObj<ConcreteRegions>();
        regions->elts.append(region("first", 0, 0, 20, 20));
        regions->elts.append(region("second", 10, 10, 40, 40));
        inject(icon, "regions", Ref<Token>(makeObj<RegionsTk>(Ref<Regions>(regions.get())).get()));
        for (auto [x, y] : {std::pair{15, 15}, {30, 30}, {45, 5}})
            mouse(icon, plat::wm::leftButtonDown, x, y);
        EXPECT_EQ(pressed->seen, (std::vector<std::string>{"", "first", "second", ""}));
        for (auto [x, y] : {std::pair{5, 5}, {6, 6}, {30, 30}, {48, 48}})
            mouse(icon, plat::wm::mouseMove, x, y);
        EXPECT_EQ(under->seen, (std::vector<std::string>{"", "first", "first", "second", ""}));
        EXPECT_EQ(icon->regionAt(MousePoint{12, 12})->getName(), Str("first"));
        EXPECT_FALSE(icon->regionAt(MousePoint{49, 0}));
    }
}

TEST_F(IconsTest, HintsOfTheRegionLastUnderTheMouse)
{
    Ref<DicoMultiIcon> icon = make<DicoMultiIcon>("DicoMultiIcon", 50, 50);
    Ref<ConcreteRegions> regions = makeObj<ConcreteRegions>();
    regions->elts.append(region("door", 0, 0, 20, 20));
    regions->elts.append(region("window", 30, 30, 50, 50));
    inject(icon, "regions", Ref<Token>(makeObj<RegionsTk>(Ref<Regions>(regions.get())).get()));
    Str hint;
    EXPECT_FALSE(icon->getHintText(hint));   // never over a region
    mouse(icon, plat::wm::mouseMove, 5, 5);
    EXPECT_FALSE(icon->getHintText(hint));   // no hints dictionary
    inject(icon, "hints", Ref<Token>(dictionary({{"door", "Open the door"}}).get()));
    ASSERT_TRUE(icon->getHintText(hint));
    EXPECT_EQ(hint, Str("Open the door"));
    mouse(icon, plat::wm::mouseMove, 40, 40);
    ASSERT_TRUE(icon->getHintText(hint));
    EXPECT_EQ(hint, Str("[window]"));
    mouse(icon, plat::wm::mouseMove, 25, 25);   // outside every region
    EXPECT_FALSE(icon->getHintText(hint));
}

} // namespace
