// Fonts made from font definitions.
#include "core/Exceptions.h"
#include "ui/GdiHelpers.h"
#include "UiTestSupport.h"

namespace vn {
namespace {

TEST(FontFromDefTest, HeightsStylesAndFaceComeFromTheDefinition)
{
    struct Case {
        int32_t size;
        int32_t height;
        bool bold, italic, underline, strike;
        int32_t expectedHeight;
    };
    const Case cases[] = {
        {12, -1, false, false, false, false, -12},
        {-12, -1, true, false, false, false, -12},
        {12, 20, false, true, true, false, 20},
        {30, 0, false, false, false, true, 0},
        {18, -5, true, true, true, true, -18},
    };
    for (const Case& c : cases) {
        Ref<FontTk> definition = makeObj<FontTk>(Str("Liberation Sans"), c.size, c.bold, c.italic, c.underline, c.strike);
        const plat::Font font = createFontFromDef(Ref<IFontDef>(definition.get()), c.height);
        ASSERT_FALSE(font.isNull()) << c.size << " " << c.height;
        EXPECT_EQ(font.spec().height, c.expectedHeight);
        EXPECT_EQ(font.spec().weight, c.bold ? 700 : 0);
        EXPECT_EQ(font.spec().italic, c.italic);
        EXPECT_EQ(font.spec().underline, c.underline);
        EXPECT_EQ(font.spec().strikeOut, c.strike);
        EXPECT_EQ(font.spec().face, "Liberation Sans");
    }
}

TEST(FontFromDefTest, CharacterHeightsGiveTallerCellsThanCellHeights)
{
    Ref<FontTk> definition = makeObj<FontTk>(Str("Liberation Sans"), 20);
    const plat::Font character = createFontFromDef(Ref<IFontDef>(definition.get()), -1);
    const plat::Font cell = createFontFromDef(Ref<IFontDef>(definition.get()), 20);
    EXPECT_GT(character.metrics().height, cell.metrics().height);
    EXPECT_EQ(cell.metrics().height, 20);
}

TEST(FontFromDefTest, AnEmptyDefinitionRaises)
{
    EXPECT_THROW(createFontFromDef(Ref<IFontDef>(), 12), ConcreteUndefinedExcep);
}

} // namespace
} // namespace vn
