// Options, styles, fonts, pictures, regions, control, object and event tokens, and the dump.
#include "core/Exceptions.h"
#include "core/ObjectFile.h"
#include "core/Vandrel.h"
#include "platform/sys/Waitable.h"
#include "tokens/ColorTokens.h"
#include "tokens/DumpObject.h"
#include "tokens/IdeTokens.h"
#include "tokens/OptionTokens.h"
#include "tokens/PictureTokens.h"
#include "tokens/RegionsTokens.h"
#include "tokens/StyleProxyTokens.h"
#include "tokens/StyleTokens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vn;

namespace {

std::vector<std::string> choiceNames(IEnumProperty& property)
{
    std::vector<std::string> names;
    Ref<NamedSeq> choices = property.getChoices();
    for (INamed* choice : choices->elts)
        names.push_back(choice->getName().c_str());
    return names;
}

TEST(OptionTokensTest, EnumeratedTokensOfferTheirFamilysChoices)
{
    Ref<BorderStyleVarTk> border = makeObj<BorderStyleVarTk>();
    Ref<PositionerVarTk> positioner = makeObj<PositionerVarTk>();
    Ref<PlacementVarTk> placement = makeObj<PlacementVarTk>();
    Ref<PicMappingVarTk> mapping = makeObj<PicMappingVarTk>();
    EXPECT_EQ(choiceNames(*border), (std::vector<std::string>{"None", "Frame", "DlgModalFrame", "ClientEdge"}));
    EXPECT_EQ(choiceNames(*positioner), (std::vector<std::string>{"Min", "Center", "Max"}));
    EXPECT_EQ(choiceNames(*placement), (std::vector<std::string>{"Top", "Bottom", "Left", "Right"}));
    EXPECT_EQ(choiceNames(*mapping), (std::vector<std::string>{"Simple", "Centered", "Tiled"}));
    EXPECT_EQ(border->getCurrent()->getName(), "Frame");
    EXPECT_EQ(positioner->getPositioner()->getName(), "Center");
    EXPECT_EQ(placement->getPlacement()->getName(), "Top");
    EXPECT_EQ(mapping->getMapping()->getName(), "Simple");
    EXPECT_FALSE(border->isSorted());
}

TEST(OptionTokensTest, SetCurrentTakesAChoiceOfTheFamilyOnly)
{
    Ref<PlacementVarTk> placement = makeObj<PlacementVarTk>();
    Ref<NamedSeq> choices = placement->getChoices();
    placement->setCurrent(choices->find("Right"));
    EXPECT_EQ(placement->getText(), "Right");
    placement->setCurrent(Ref<INamed>());
    EXPECT_EQ(placement->getText(), "Right");
    // Unknown names give the default choice at construction.
    EXPECT_EQ(makeObj<BorderStyleVarTk>(Str("Nothing"))->getText(), "Frame");
    EXPECT_EQ(makeObj<BorderStyleVarTk>(Str("None"))->getText(), "None");
}

TEST(OptionTokensTest, TheChoicesAreTheOptionsThemselves)
{
    // Each list is new, made of new options that do their work.
    Ref<PlacementVarTk> placement = makeObj<PlacementVarTk>(Str("Right"));
    EXPECT_EQ(placement->getPlacement()->getSide(), 3);
    Ref<NamedSeq> first = placement->getChoices();
    Ref<NamedSeq> second = placement->getChoices();
    EXPECT_NE(first->find("Top").get(), second->find("Top").get());
    EXPECT_NE(first->find("Right").get(), placement->getCurrent().get());
    Ref<PositionerVarTk> positioner = makeObj<PositionerVarTk>(Str("Max"));
    EXPECT_EQ(positioner->getPositioner()->getOffset(10, 4), 6);
    plat::Rect inner;
    makeObj<BorderStyleVarTk>(Str("ClientEdge"))->getBorderStyle()->getInnerRect({0, 0, 10, 10}, inner);
    EXPECT_EQ(inner, (plat::Rect{3, 3, 7, 7}));
}

TEST(OptionTokensTest, WidgetLookAndBackgrounds)
{
    Ref<WidgetLookDefaultTk> look = makeObj<WidgetLookDefaultTk>();
    EXPECT_TRUE(look->value());
    EXPECT_EQ(look->getLook().get(), look->value().get());
    Ref<NullBackground> none = makeObj<NullBackground>();
    Ref<BackgroundTk> background = makeObj<BackgroundTk>(Col24(1, 2, 3), Ref<ColorPicToken>(), Ref<IPicMapping>());
    EXPECT_EQ(background->col.get(), Col24(1, 2, 3));
    EXPECT_FALSE(background->picTk);
}

TEST(StyleTokensTest, DefaultStyles)
{
    Ref<ButtonStyleDefaultTk> button = makeObj<ButtonStyleDefaultTk>();
    ASSERT_TRUE(button->getFont());
    EXPECT_EQ(button->getFont()->getFaceName(), "Arial");
    EXPECT_EQ(button->getFont()->getSize(), 18);
    EXPECT_FALSE(button->getFont()->isBold());
    EXPECT_EQ(button->getForeCol(), Col24(0, 0, 0));

    Ref<LabelStyleDefaultTk> label = makeObj<LabelStyleDefaultTk>();
    EXPECT_EQ(label->getBackCol(), Col24(255, 255, 255));
    EXPECT_EQ(label->getForeCol(), Col24(0, 0, 0));

    Ref<SliderStyleDefaultTk> slider = makeObj<SliderStyleDefaultTk>();
    EXPECT_EQ(slider->knobWidth.get(), 20);
    ASSERT_TRUE(slider->getBorderStyle());
    EXPECT_EQ(slider->getBorderStyle()->getName(), "None");

    Ref<TabStripStyleDefaultTk> tabs = makeObj<TabStripStyleDefaultTk>();
    EXPECT_EQ(tabs->getFont()->getFaceName(), "Arial");
    EXPECT_TRUE(makeObj<EditStyleDefaultTk>()->getFont());
    EXPECT_TRUE(makeObj<ListBoxStyleDefaultTk>()->getBorderStyle());
}

TEST(StyleTokensTest, CarriersLinkTheVeryObjectsGiven)
{
    Ref<FontTk> font = makeObj<FontTk>(Str("Courier"), 9, true);
    Ref<ButtonStyleTk> button = makeObj<ButtonStyleTk>(font, Col24(9, 8, 7));
    EXPECT_EQ(button->getFont().get(), static_cast<IFontDef*>(font.get()));
    EXPECT_EQ(button->getForeCol(), Col24(9, 8, 7));
    Ref<EditStyleTk> edit = makeObj<EditStyleTk>(Ref<IBorderStyle>(), font, Col24(), Col24(), true, -7);
    EXPECT_EQ(edit->getTabDist(), -7);   // unclamped
    EXPECT_TRUE(edit->isAutoSize());
}

TEST(StyleTokensTest, SliderKnobGeometry)
{
    struct Case {
        int32_t knobWidth;
        Dims rect;
        float position;
        bool horizontal;
        KnobRect knob;
    } cases[] = {
        {20, Dims{100, 10}, 0.0f, true, {0, 0, 20, 10}},
        {20, Dims{100, 10}, 1.0f, true, {80, 0, 100, 10}},
        {20, Dims{100, 10}, 0.5f, true, {40, 0, 60, 10}},
        {20, Dims{10, 100}, 0.0f, false, {0, 80, 10, 100}},   // 0.0 at the bottom
        {2, Dims{100, 10}, 1.0f, true, {95, 0, 100, 10}},     // at least 5
        {500, Dims{100, 10}, 0.3f, true, {0, 0, 100, 10}},    // at most the extent
    };
    for (const Case& each : cases) {
        Ref<StdSliderStyleTk> slider = makeObj<StdSliderStyleTk>(Ref<IBorderStyle>(), each.knobWidth);
        EXPECT_EQ(slider->getKnobRect(each.rect, each.position, each.horizontal), each.knob) << each.knobWidth;
    }
    Ref<StdSliderStyleTk> slider = makeObj<StdSliderStyleTk>(Ref<IBorderStyle>(), 20);
    EXPECT_EQ(slider->getTrackLength(Dims{100, 10}, true), 80);
    EXPECT_EQ(slider->getTrackLength(Dims{100, 30}, false), 10);
    EXPECT_TRUE(slider->hitKnob(Dims{100, 10}, 0.5f, true, 45, 5));
    EXPECT_FALSE(slider->hitKnob(Dims{100, 10}, 0.5f, true, 60, 5));
}

TEST(IdeTokensTest, WiringStyleClampsItsIntegers)
{
    struct Case {
        int32_t in[4];
        int32_t out[4];
    } cases[] = {
        {{2, 5, 3, 20}, {2, 5, 3, 20}},
        {{-1, -1, 0, 0}, {0, 0, 1, 1}},
        {{9, 11, 6, 51}, {3, 10, 5, 50}},
    };
    for (const Case& each : cases) {
        Ref<WiringStyleTk> style = makeObj<WiringStyleTk>(each.in[0], each.in[1], each.in[2], each.in[3], Col24(1, 2, 3), Col24(4, 5, 6));
        EXPECT_EQ(style->conWidth(), each.out[0]);
        EXPECT_EQ(style->arrowsHeight(), each.out[1]);
        EXPECT_EQ(style->arrowsSlope(), each.out[2]);
        EXPECT_EQ(style->padsLength(), each.out[3]);
        EXPECT_EQ(style->arrowsCol(), Col24(4, 5, 6));
    }
    Ref<WiringStyleDefaultTk> standard = makeObj<WiringStyleDefaultTk>();
    EXPECT_EQ(standard->conWidth(), 0);
    EXPECT_EQ(standard->arrowsHeight(), 3);
    EXPECT_EQ(standard->arrowsSlope(), 2);
    EXPECT_EQ(standard->padsLength(), 10);
    EXPECT_EQ(standard->conCol(), Col24(128, 128, 128));
    std::ostringstream out;
    saveObj(standard, out);
    EXPECT_NE(out.str().find("  conWidth<0>"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("  arrowsCol<128,128,128>"), std::string::npos) << out.str();
}

TEST(IdeTokensTest, ObjectAndControlTokens)
{
    EXPECT_FALSE(makeObj<ObjTk>()->getValue());
    Ref<ColorTk> color = makeObj<ColorTk>(0.0f, 0.0f, 0.0f);
    Ref<ObjTk> carrier = makeObj<ObjTk>(Ref<Obj>(color.get()));
    EXPECT_EQ(carrier->getValue().get(), static_cast<Obj*>(color.get()));
    EXPECT_EQ(carrier->getText(), "ColorTk");

    Dims size{7, 7};
    Ref<ActiveXTk> sized = makeObj<ActiveXTk>(Str("{CLSID}"), Dims{320, 200});
    EXPECT_TRUE(sized->getSize(size));
    EXPECT_EQ(size, (Dims{320, 200}));
    size = Dims{7, 7};
    EXPECT_FALSE(makeObj<ActiveXTk>(Str("{CLSID}"))->getSize(size));
    EXPECT_EQ(size, (Dims{7, 7}));
    Ref<NullActiveX> none = makeObj<NullActiveX>();
    EXPECT_EQ(none->getClassId(), "");
    EXPECT_FALSE(none->getSize(size));
}

TEST(IdeTokensTest, EventTokenOpensOrCreatesItsNamedEvent)
{
    // Named events are seen machine-wide: the name is this process's own.
    const std::string name = "vn-tokens-test-event-" + std::to_string(::getpid());
    Ref<EventObjVarTk> token = makeObj<EventObjVarTk>();
    EXPECT_FALSE(token->getHandle());
    ASSERT_TRUE(token->setText(("\"" + name + "\"").c_str()));
    plat::Handle first = token->getHandle();
    ASSERT_TRUE(first);
    EXPECT_EQ(plat::waitForObject(first, 0), plat::WaitStatus::timeout);   // not signalled
    ASSERT_TRUE(token->setText(name.c_str()));
    EXPECT_EQ(token->getHandle(), first);   // the same name changes nothing
    // A second token opens the same event.
    Ref<EventObjVarTk> other = makeObj<EventObjVarTk>();
    other->setText(name.c_str());
    plat::setEvent(other->getHandle());
    EXPECT_EQ(plat::waitForObject(first, 0), plat::WaitStatus::signalled);
    ASSERT_TRUE(token->setText(""));
    EXPECT_FALSE(token->getHandle());
    EXPECT_FALSE(plat::isValidHandle(first));
    // After loading, the name is resolved again.
    std::ostringstream out;
    saveObj(other, out);
    std::istringstream in(out.str());
    Ref<EventObjVarTk> loaded = refCast<EventObjVarTk>(loadObj(in));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->getHandle());
}

TEST(ColorTokensTest, ProxyForwardsToItsColour)
{
    Ref<ColorTk> color = makeObj<ColorTk>(0.25f, 0.5f, 0.75f);
    Ref<ColorProxyTk> proxy = makeObj<ColorProxyTk>(Ref<IColor>(color.get()));
    float rgb[3] = {9, 9, 9};
    proxy->getRGB(rgb);
    EXPECT_EQ(rgb[2], 0.75f);
    proxy->color.release();
    EXPECT_THROW(proxy->getRGB(rgb), ConcreteUndefinedExcep);
    // On a writable colour the proxy answers the current components.
    Ref<ColorVarTk> editable = makeObj<ColorVarTk>(0.0f, 0.0f, 0.0f);
    Ref<ColorProxyTk> onEditable = makeObj<ColorProxyTk>(Ref<IColor>(editable.get()));
    editable->setText("255,0,0");
    onEditable->getRGB(rgb);
    EXPECT_EQ(rgb[0], 1.0f);
    // Read back from a file it refers to nothing.
    std::ostringstream out;
    saveObj(onEditable, out);
    std::istringstream in(out.str());
    Ref<ColorProxyTk> loaded = refCast<ColorProxyTk>(loadObj(in));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->color);
}

TEST(StyleProxyTokensTest, ProxiesForwardToTheirTargetThroughOtherProxies)
{
    Ref<ButtonStyleTk> button = makeObj<ButtonStyleTk>(Ref<IFontDef>(makeObj<FontTk>(Str("Courier"), 9).get()), Col24(1, 2, 3));
    Ref<ButtonStyleProxyTk> inner = makeObj<ButtonStyleProxyTk>(Ref<IButtonStyle>(button.get()));
    Ref<ButtonStyleProxyTk> outer = makeObj<ButtonStyleProxyTk>(Ref<IButtonStyle>(inner.get()));
    EXPECT_EQ(outer->getForeCol(), Col24(1, 2, 3));
    EXPECT_EQ(outer->getFont().get(), button->getFont().get());

    Ref<LabelStyleDefaultTk> label = makeObj<LabelStyleDefaultTk>();
    Ref<LabelStyleProxyTk> labelProxy = makeObj<LabelStyleProxyTk>(Ref<ILabelStyle>(label.get()));
    EXPECT_EQ(labelProxy->getBackCol(), Col24(255, 255, 255));
    EXPECT_EQ(labelProxy->getHPosit().get(), label->getHPosit().get());
    Ref<EditStyleProxyTk> edit = makeObj<EditStyleProxyTk>(Ref<IEditStyle>(makeObj<EditStyleTk>(Ref<IBorderStyle>(), Ref<IFontDef>(), Col24(), Col24(), true, 12).get()));
    EXPECT_EQ(edit->getTabDist(), 12);
    Ref<SliderStyleProxyTk> slider = makeObj<SliderStyleProxyTk>(Ref<ISliderStyle>(makeObj<StdSliderStyleTk>(Ref<IBorderStyle>(), 20).get()));
    EXPECT_EQ(slider->getTrackLength(Dims{100, 10}, true), 80);
    Ref<TabStripStyleProxyTk> tabs = makeObj<TabStripStyleProxyTk>(Ref<ITabStripStyle>(makeObj<TabStripStyleDefaultTk>().get()));
    EXPECT_EQ(tabs->getFont()->getFaceName(), "Arial");
    Ref<ListBoxStyleProxyTk> list = makeObj<ListBoxStyleProxyTk>(Ref<IListBoxStyle>());
    EXPECT_THROW(list->getFont(), ConcreteUndefinedExcep);
    EXPECT_THROW(makeObj<ButtonStyleProxyTk>()->getForeCol(), ConcreteUndefinedExcep);
    // The target is written with the proxy and read back.
    std::ostringstream out;
    saveObj(outer, out);
    std::istringstream in(out.str());
    Ref<ButtonStyleProxyTk> loaded = refCast<ButtonStyleProxyTk>(loadObj(in));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getForeCol(), Col24(1, 2, 3));
    EXPECT_EQ(loaded->getFont()->getFaceName(), "Courier");
}

class SolidPicture : public ColorPicture {
public:
    Dims getSize() const override { return Dims{3, 2}; }
    bool getPixel(PicPoint point, Col24& out) const override
    {
        if (point.x < 0 || point.y < 0 || point.x >= 3 || point.y >= 2)
            return false;
        out = Col24(uint8_t(point.x), uint8_t(point.y), 9);
        return true;
    }
};

TEST(PictureTokensTest, FilePictureReadWhileNoneIsHeld)
{
    int reads = 0;
    bool present = false;
    Str seenPath;
    setColorPictureReader([&](const Str& path) -> std::unique_ptr<ColorPicture> {
        ++reads;
        seenPath = path;
        return present ? std::make_unique<SolidPicture>() : nullptr;
    });
    getVandrel()->setBasePath("C:\\pics");
    Ref<ColorPicVarTk> token = makeObj<ColorPicVarTk>();
    EXPECT_EQ(token->getSize(), (Dims{0, 0}));
    EXPECT_EQ(reads, 0);   // no file name: nothing to read
    token->setText("face.bmp");
    Col24 color(1, 1, 1);
    token->getPixel(PicPoint{0, 0}, color);
    EXPECT_EQ(color, Col24(1, 1, 1));   // untouched without a picture
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(seenPath, "C:\\pics\\face.bmp");
    present = true;
    EXPECT_EQ(token->getSize(), (Dims{3, 2}));
    token->getPixel(PicPoint{2, 1}, color);
    EXPECT_EQ(color, Col24(2, 1, 9));
    EXPECT_EQ(reads, 2);   // kept once read
    token->setText("other.bmp");
    token->getSize();
    EXPECT_EQ(reads, 3);
    setColorPictureReader(nullptr);
    getVandrel()->setBasePath(Str());

    Ref<NullMonoPicToken> mono = makeObj<NullMonoPicToken>();
    float level = 0.5f;
    mono->getPixel(PicPoint{1, 1}, level);
    EXPECT_EQ(level, 0.0f);
    Ref<NullColorPicToken> nullColor = makeObj<NullColorPicToken>();
    nullColor->getPixel(PicPoint{1, 1}, color);
    EXPECT_EQ(color, Col24(0, 0, 0));
}

TEST(PictureTokensTest, BackgroundKeepsItsOwnCopyOfThePicture)
{
    setColorPictureReader([](const Str&) -> std::unique_ptr<ColorPicture> { return std::make_unique<SolidPicture>(); });
    Ref<ColorPicVarTk> picture = makeObj<ColorPicVarTk>();
    picture->setText("face.bmp");
    Ref<BackgroundTk> background = makeObj<BackgroundTk>(Col24(), picture, Ref<IPicMapping>());
    setColorPictureReader(nullptr);
    picture->setText("");
    EXPECT_EQ(picture->getSize(), (Dims{0, 0}));
    ASSERT_NE(background->pictureCopy(), nullptr);
    EXPECT_EQ(background->pictureCopy()->getSize(), (Dims{3, 2}));
    Col24 color;
    EXPECT_TRUE(background->pictureCopy()->getPixel(PicPoint{2, 1}, color));
    EXPECT_EQ(color, Col24(2, 1, 9));
    EXPECT_FALSE(background->pictureCopy()->getPixel(PicPoint{3, 0}, color));
    EXPECT_FALSE(background->pictureCopy()->getPixel(PicPoint{0, -1}, color));
    // An empty picture gives no copy.
    Ref<BackgroundTk> plain = makeObj<BackgroundTk>(Col24(), Ref<ColorPicToken>(makeObj<NullColorPicToken>().get()), Ref<IPicMapping>());
    EXPECT_EQ(plain->pictureCopy(), nullptr);
}

class TestRegions : public Regions {
    VN_OBJ(TestRegions)
    VN_ATOM(Str, label);
};

TEST(RegionsTokensTest, RegionsLoadedFromTheFileOfARegionsToken)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vn-regions-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Ref<TestRegions> regions = makeObj<TestRegions>();
    regions->label = Str("zones");
    {
        std::ofstream out(folder / "zones.txt", std::ios::binary);
        saveObj(makeObj<RegionsTk>(Ref<Regions>(regions.get())), out);
    }
    getVandrel()->setBasePath(Str(folder.string().c_str()));
    Ref<RegionsVarTk> token = makeObj<RegionsVarTk>();
    EXPECT_FALSE(token->value());
    token->setText("zones.txt");
    Ref<TestRegions> loaded = refCast<TestRegions>(token->value());
    ASSERT_TRUE(loaded);
    EXPECT_NE(loaded.get(), regions.get());
    EXPECT_EQ(loaded->label.get(), "zones");
    token->setText("missing.txt");
    EXPECT_FALSE(token->value());
    getVandrel()->setBasePath(Str());
    std::filesystem::remove_all(folder);
}

TEST(DumpObjectTest, OneElementPerLineEndingWithTheEmptyLine)
{
    EXPECT_EQ(dumpObject(Ref<Obj>())->size(), 0);
    Ref<TextSequence> lines = dumpObject(makeObj<TextElt>(Str("a")));
    EXPECT_TRUE(lines->equals(dumpObject(makeObj<TextElt>(Str("a")))));
    ASSERT_EQ(lines->size(), 5);
    EXPECT_EQ(lines->textAt(1), "TextElt#1 *");
    EXPECT_EQ(lines->textAt(2), "{");
    EXPECT_EQ(lines->textAt(3), "  str<a>");
    EXPECT_EQ(lines->textAt(4), "}");
    EXPECT_EQ(lines->textAt(5), "");
    // A long line is cut after every 9,999 characters.
    Ref<TextSequence> cut = dumpObject(makeObj<TextElt>(Str(std::string(20000, 'x').c_str())));
    ASSERT_EQ(cut->size(), 7);
    EXPECT_EQ(cut->textAt(3).length(), 9999);
    EXPECT_EQ(cut->textAt(4).length(), 9999);
    EXPECT_EQ(cut->textAt(5), "xxxxxxxx>");
}

} // namespace
