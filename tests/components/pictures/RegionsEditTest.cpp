// The regions editor driven by synthetic clicks: the points made, every "val" emitted, the
// current region drawn red over the others in black, moving between regions, lists given and
// cleared, the states without a current region or list, and the zoomed, lightened picture.
#include "PicturesTestSupport.h"

#include "components/pictures/RegionsEdit.h"
#include "components/widgets/gauges/GaugesTestSupport.h"
#include "core/Exceptions.h"
#include "platform/gui/Messages.h"
#include "tests/ui/UiTestSupport.h"

#include <sstream>

namespace {

using namespace pictures_test;

const plat::Pixel kRed = plat::rgbPixel(255, 0, 0);
const plat::Pixel kBlack = plat::rgbPixel(0, 0, 0);
const plat::Pixel kWhite = plat::rgbPixel(255, 255, 255);

// "name: (x,y) (x,y)" for every region of the list that a RegionsToken carries.
std::vector<std::string> describe(const Ref<Token>& token)
{
    std::vector<std::string> out;
    auto* regions = dynamic_cast<ConcreteRegions*>(dynamic_cast<RegionsToken&>(*token).value().get());
    if (!regions)
        return {"no list"};
    for (IRegion* region : regions->elts) {
        std::ostringstream line;
        line << region->getName().c_str() << ":";
        for (IPoint* point : dynamic_cast<PolyRegion&>(*region).points)
            line << " (" << point->getPos().x << "," << point->getPos().y << ")";
        out.push_back(line.str());
    }
    return out;
}

Regions* listOf(const Ref<Token>& token) { return dynamic_cast<RegionsToken&>(*token).value().get(); }

class RegionsEditTest : public gauges_test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        editor = make<RegionsEdit>("RegionsEdit", 120, 100);
        emitted.watch(editor);
    }
    void TearDown() override
    {
        editor.release();
        WidgetTest::TearDown();
    }
    void click(int32_t x, int32_t y)
    {
        plat::sendMessage(editor->getPane(), plat::wm::leftButtonDown, 0, plat::pointToLParam({x, y}));
        plat::sendMessage(editor->getPane(), plat::wm::leftButtonUp, 0, plat::pointToLParam({x, y}));
    }
    void signal(const char* input) { inject(editor, input, Ref<Token>(makeObj<StatelessToken>().get())); }
    void name(const char* text) { inject(editor, "name", Ref<Token>(makeObj<TextTk>(Str(text)).get())); }
    // Clicks the corners of a square of pane pixels.
    void square(int32_t left, int32_t top, int32_t side)
    {
        click(left, top);
        click(left + side, top);
        click(left + side, top + side);
        click(left, top + side);
    }
    std::vector<std::string> lastList() { return describe(emitted.last("val")); }

    Ref<RegionsEdit> editor;
    Emissions emitted;
};

TEST_F(RegionsEditTest, ANewEditorOnceLinkedEmitsOneEmptyRegionNamedNoName)
{
    EXPECT_EQ(emitted.count("val"), 0u) << "nothing at construction";
    link();
    ASSERT_EQ(emitted.count("val"), 1u);
    EXPECT_EQ(lastList(), (std::vector<std::string>{"NoName:"}));
}

TEST_F(RegionsEditTest, EveryClickAddsAPointAtHalfThePanePixelAndEmits)
{
    link();
    click(10, 10);
    click(30, 10);
    click(30, 31);
    ASSERT_EQ(emitted.count("val"), 4u);
    EXPECT_EQ(lastList(), (std::vector<std::string>{"NoName: (5,5) (15,5) (15,15.5)"}));
    const auto& seen = emitted.tokens["val"];
    EXPECT_EQ(listOf(seen[1]), listOf(seen[3])) << "the same list, edited in place";
    EXPECT_EQ(describe(seen[1]), lastList()) << "an earlier token sees later edits";
    // A double click presses twice; a click outside the picture counts too.
    plat::sendMessage(editor->getPane(), plat::wm::leftButtonDoubleClick, 0, plat::pointToLParam({119, 99}));
    EXPECT_EQ(lastList(), (std::vector<std::string>{"NoName: (5,5) (15,5) (15,15.5) (59.5,49.5)"}));
}

TEST_F(RegionsEditTest, NewRegionsTakeTheNameAndTheCurrentOneIsRed)
{
    link();
    square(10, 10, 40);
    name("Door");
    signal("newRegion");
    square(60, 60, 30);
    EXPECT_EQ(lastList(), (std::vector<std::string>{"Door: (5,5) (25,5) (25,25) (5,25)",
                                                    "Door: (30,30) (45,30) (45,45) (30,45)"}));
    EXPECT_EQ(at(editor, 20, 10), kBlack) << "the earlier region";
    EXPECT_EQ(at(editor, 70, 60), kRed) << "the current one";
    name("Window");
    EXPECT_EQ(lastList()[1], "Window: (30,30) (45,30) (45,45) (30,45)") << "renames the current region";
    const size_t before = emitted.count("val");
    signal("nextRegion");   // already on the last: nothing changes
    EXPECT_EQ(at(editor, 70, 60), kRed);
    signal("prevRegion");
    EXPECT_EQ(at(editor, 20, 10), kRed);
    EXPECT_EQ(at(editor, 70, 60), kBlack);
    signal("prevRegion");   // already on the first
    EXPECT_EQ(at(editor, 20, 10), kRed);
    EXPECT_EQ(emitted.count("val"), before) << "moving between regions emits nothing";
    click(10, 90);
    EXPECT_EQ(lastList()[0], "Door: (5,5) (25,5) (25,25) (5,25) (5,45)");
}

TEST_F(RegionsEditTest, ClearStartsAnotherListAndLeavesTheOldOneAlone)
{
    link();
    click(4, 6);
    Ref<Token> before = emitted.last("val");
    signal("clear");
    Ref<Token> after = emitted.last("val");
    EXPECT_NE(listOf(before), listOf(after));
    EXPECT_EQ(describe(before), (std::vector<std::string>{"NoName: (2,3)"}));
    EXPECT_EQ(describe(after), (std::vector<std::string>{"NoName:"})) << "named with the current name";
    click(8, 8);
    EXPECT_EQ(describe(before), (std::vector<std::string>{"NoName: (2,3)"}));
}

TEST_F(RegionsEditTest, AGivenListIsEditedInPlace)
{
    Ref<ConcreteRegions> given = makeObj<ConcreteRegions>();
    Ref<PolyRegion> first = makeObj<PolyRegion>(Str("a"));
    given->elts.append(Ref<IRegion>(first.get()));
    given->elts.append(Ref<IRegion>(makeObj<PolyRegion>(Str("b")).get()));
    inject(editor, "setVal", Ref<Token>(makeObj<RegionsTk>(Ref<Regions>(given.get())).get()));
    ASSERT_EQ(emitted.count("val"), 1u);
    EXPECT_EQ(listOf(emitted.last("val")), given.get());
    click(2, 4);
    EXPECT_EQ(first->points.size(), 1) << "the first region is current";
}

TEST_F(RegionsEditTest, WithoutACurrentRegionClicksAndNamesRaise)
{
    link();
    inject(editor, "setVal", Ref<Token>(makeObj<RegionsTk>(Ref<Regions>(makeObj<ConcreteRegions>().get())).get()));
    EXPECT_EQ(lastList(), std::vector<std::string>{});
    const size_t before = emitted.count("val");
    {
        vn::testing::FatalLogCapture log;
        click(10, 10);   // the pane logs what the click raised
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_THROW(editor->onMouseDown(MousePoint{10, 10}), ConcreteUndefinedExcep);
    EXPECT_THROW(name("Kept"), ConcreteUndefinedExcep);
    EXPECT_EQ(emitted.count("val"), before);
    EXPECT_EQ(editor->currentName(), Str("Kept"));
    signal("newRegion");
    click(10, 10);
    EXPECT_EQ(lastList(), (std::vector<std::string>{"Kept: (5,5)"}));
}

TEST_F(RegionsEditTest, WithoutAListOnlyClearOrAListEndsTheState)
{
    link();
    EXPECT_THROW(inject(editor, "setVal", Ref<Token>(makeObj<RegionsTk>(Ref<Regions>()).get())), ConcreteUndefinedExcep);
    for (const char* input : {"newRegion", "prevRegion", "nextRegion"})
        EXPECT_THROW(signal(input), ConcreteUndefinedExcep) << input;
    // Painting draws the picture and raises nothing.
    plat::invalidateRect(editor->getPane(), nullptr);
    pump();
    EXPECT_EQ(at(editor, 5, 5), kWhite);
    // The kept region still takes clicks and names, which raise after their change.
    EXPECT_THROW(editor->onMouseDown(MousePoint{2, 2}), ConcreteUndefinedExcep);
    const size_t before = emitted.count("val");
    signal("clear");
    EXPECT_EQ(emitted.count("val"), before + 1);
    click(6, 6);
    EXPECT_EQ(lastList(), (std::vector<std::string>{"NoName: (3,3)"}));
}

TEST_F(RegionsEditTest, PictureIsZoomedTwiceAndLightened)
{
    inject(editor, "picture", token(plainPicture(50, 40, Col24(0, 0, 200))));
    const plat::Pixel light = plat::rgbPixel(128, 128, 228);
    EXPECT_EQ(at(editor, 0, 0), light);
    EXPECT_EQ(at(editor, 99, 79), light);
    EXPECT_EQ(at(editor, 100, 79), kWhite);
    EXPECT_EQ(at(editor, 99, 80), kWhite);
    EXPECT_EQ(emitted.count("val"), 0u) << "a picture emits nothing";
    // The pane pixels (6, 14) to (7, 15) show picture column 3, row 40 - 1 - 7; a click there
    // makes the point (3.5, 7.5).
    Ref<TestColorPic> marked = plainPicture(50, 40, Col24(0, 0, 0));
    marked->at(3, 32) = Col24(255, 255, 255);
    inject(editor, "picture", token(marked));
    EXPECT_EQ(at(editor, 6, 14), kWhite);
    EXPECT_EQ(at(editor, 7, 15), kWhite);
    EXPECT_EQ(at(editor, 8, 14), plat::rgbPixel(128, 128, 128));
    EXPECT_EQ(at(editor, 6, 16), plat::rgbPixel(128, 128, 128));
    link();
    click(7, 15);
    EXPECT_EQ(lastList(), (std::vector<std::string>{"NoName: (3.5,7.5)"}));
}

} // namespace
