// Quantity and unit tokens: their registration as token types, the defaults of the variable
// forms, the choices and what setCurrent accepts, and the sorted list the property editor
// shows, in which a name that two units share stays twice.
#include "components/quantities/QuantityTokens.h"

#include "core/Vandrel.h"
#include "ide/PropertyEditor.h"
#include "platform/gui/controls/ControlMessages.h"
#include "tests/ui/TextWidgetTestSupport.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace vn::testing {
namespace {

std::string nameOf(const Ref<INamed>& named) { return named ? named->getName().c_str() : "<none>"; }

TEST(QuantityTokenTypes, RegisteredWithTheirVariableForms)
{
    struct Case {
        const char* type;
        const char* display;
        const char* variable;
        const char* defaultName;
    } cases[] = {
        {"QuantityToken", "Quantity", "QuantityVarTk", "pure number"},
        {"UnitToken", "Unit", "UnitVarTk", "neutral"},
    };
    for (const Case& each : cases) {
        Ref<TypeRef> entry = getVandrel()->getTokenTypes()->find(Str(each.type));
        ASSERT_TRUE(entry) << each.type;
        EXPECT_EQ(entry->description(), Str(each.display));
        EXPECT_EQ(entry->category(), Str(""));
        EXPECT_EQ(entry->maxInstances(), -1);
        EXPECT_EQ(entry->maxInstancesPerScreen(), -1);
        ASSERT_NE(entry->propertyType(), nullptr);
        EXPECT_STREQ(entry->propertyType()->name(), each.variable);
        EXPECT_FALSE(findType(each.type)->isConcrete()) << each.type;
        // The default token: a new variable form holding the default choice.
        Ref<IEnumProperty> made = refCast<IEnumProperty>(Ref<Obj>(entry->propertyType()->create()));
        ASSERT_TRUE(made) << each.variable;
        EXPECT_EQ(nameOf(made->getCurrent()), each.defaultName);
        EXPECT_TRUE(made->isSorted());
        // No text form of their own.
        EXPECT_EQ(tokenToText(refCast<Token>(made)), Str(each.variable));
    }
}

TEST(QuantityTokens, CarriersHoldWhatTheyWereMadeWith)
{
    Ref<UnitPool> pool = UnitPool::instance();
    Ref<QuantityTk> length = makeObj<QuantityTk>(pool->findQuantity(Str("length")));
    EXPECT_EQ(length->getQuantity().get(), pool->findQuantity(Str("length")).get());
    Ref<UnitTk> inch = makeObj<UnitTk>(pool->findUnit(Str("inch")));
    EXPECT_EQ(inch->getUnit().get(), pool->findUnit(Str("inch")).get());
    // Made by type name: nothing carried.
    Ref<QuantityTk> empty = refCast<QuantityTk>(createObjOfType("QuantityTk"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->getQuantity());
    Ref<UnitTk> emptyUnit = refCast<UnitTk>(createObjOfType("UnitTk"));
    ASSERT_TRUE(emptyUnit);
    EXPECT_FALSE(emptyUnit->getUnit());
}

TEST(QuantityTokens, VariableFormsTakeOnlyValuesOfTheirKind)
{
    Ref<UnitPool> pool = UnitPool::instance();
    Ref<QuantityVarTk> quantity = makeObj<QuantityVarTk>();
    Ref<UnitVarTk> unit = makeObj<UnitVarTk>();
    EXPECT_EQ(quantity->getQuantity().get(), pool->quantities.at(1).get());
    EXPECT_EQ(unit->getUnit().get(), pool->units.at(1).get());

    quantity->setCurrent(Ref<INamed>(pool->findUnit(Str("kilometer")).get()));
    quantity->setCurrent(Ref<INamed>());
    EXPECT_EQ(nameOf(quantity->getCurrent()), "pure number");
    quantity->setCurrent(Ref<INamed>(pool->findQuantity(Str("mass")).get()));
    EXPECT_EQ(nameOf(quantity->getCurrent()), "mass");
    EXPECT_EQ(quantity->getQuantity().get(), pool->findQuantity(Str("mass")).get());

    unit->setCurrent(Ref<INamed>(pool->findQuantity(Str("length")).get()));
    EXPECT_EQ(nameOf(unit->getCurrent()), "neutral");
    unit->setCurrent(Ref<INamed>(pool->findUnit(Str("hour")).get()));
    EXPECT_EQ(nameOf(unit->getCurrent()), "hour");

    // Choices: the pool's own objects in pool order, a new sequence each time.
    Ref<NamedSeq> choices = unit->getChoices();
    ASSERT_EQ(choices->elts.size(), 102);
    EXPECT_NE(choices.get(), unit->getChoices().get());
    EXPECT_EQ(choices->elts.at(51).getSupplierObj(), pool->units.at(51).getSupplierObj());
    EXPECT_EQ(quantity->getChoices()->elts.size(), 50);

    // A variable form without a choice answers none.
    unit->unit.release();
    EXPECT_FALSE(unit->getCurrent());
}

// The input column of a work screen, as far as the editor needs one.
class EditBrowser : public IPropertiesBrowser {
    VN_OBJ(EditBrowser)
    void propertyChanged() override { ++changes; }
    void endEdit() override { editor = Ref<PropertyEditor>(); }
    void editPrevious() override {}
    void editNext() override {}
    Ref<PropertyEditor> editor;
    int changes = 0;
};

class QuantityTokenEditorTest : public UiWindowTest {
protected:
    void TearDown() override
    {
        browser->editor = Ref<PropertyEditor>();
        UiWindowTest::TearDown();
    }
    plat::WindowHandle openList(IEnumProperty& property)
    {
        browser->editor = openPropertyEditor(parent, Ref<IPropertiesBrowser>(browser.get()), Ref<IProperty>(&property),
                                             {120, 80}, false);
        pump();
        auto* editor = dynamic_cast<EnumPropertyEditor*>(browser->editor.get());
        return editor ? editor->comboBox()->handle() : plat::WindowHandle();
    }
    static std::vector<std::string> items(plat::WindowHandle combo)
    {
        std::vector<std::string> out;
        const int32_t count = int32_t(plat::sendMessage(combo, plat::cb::getCount, 0, 0));
        for (int32_t index = 0; index < count; ++index) {
            std::string text(size_t(plat::sendMessage(combo, plat::cb::getListTextLength, plat::WParam(index), 0)), '\0');
            plat::sendMessage(combo, plat::cb::getListText, plat::WParam(index), plat::LParam(text.data()));
            out.push_back(text);
        }
        return out;
    }
    static std::vector<std::string> sortedIgnoringCase(std::vector<std::string> names)
    {
        auto lower = [](const std::string& text) {
            std::string out = text;
            for (char& c : out)
                c = char(std::tolower(uint8_t(c)));
            return out;
        };
        std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
        return names;
    }

    Ref<EditBrowser> browser = makeObj<EditBrowser>();
};

TEST_F(QuantityTokenEditorTest, UnitsListSortedWithRepeatedNamesAndAPickTakesTheFirstOfTheName)
{
    Ref<UnitVarTk> unit = makeObj<UnitVarTk>();
    plat::WindowHandle combo = openList(*unit);
    ASSERT_TRUE(combo);
    std::vector<std::string> poolOrder;
    for (IUnit* each : UnitPool::instance()->units)
        poolOrder.push_back(each->getName().c_str());
    const std::vector<std::string> listed = items(combo);
    EXPECT_EQ(listed, sortedIgnoringCase(poolOrder));
    ASSERT_EQ(listed.size(), 102u);
    EXPECT_EQ(listed[0], "1000 PSI");
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "newton meter"), 2);
    EXPECT_EQ(listed[size_t(plat::sendMessage(combo, plat::cb::getCurrentSelection, 0, 0))], "neutral");

    // Either "newton meter" entry picks the standard unit of the moment of force.
    const auto second = std::find(listed.begin(), listed.end(), "newton meter") + 1;
    ASSERT_EQ(*second, "newton meter");
    plat::sendMessage(combo, plat::cb::setCurrentSelection, plat::WParam(second - listed.begin()), 0);
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_EQ(browser->changes, 1);
    Ref<IQuantity> moment = UnitPool::instance()->findQuantity(Str("moment of force"));
    EXPECT_EQ(unit->getUnit().get(), static_cast<IUnit*>(moment->getStandardUnit().get()));
}

TEST_F(QuantityTokenEditorTest, QuantitiesListSortedByName)
{
    Ref<QuantityVarTk> quantity = makeObj<QuantityVarTk>();
    plat::WindowHandle combo = openList(*quantity);
    ASSERT_TRUE(combo);
    const std::vector<std::string> listed = items(combo);
    ASSERT_EQ(listed.size(), 50u);
    EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.begin() + 4),
              (std::vector<std::string>{"absorbed dose", "acceleration", "amount of substance", "angular acceleration"}));
    EXPECT_EQ(listed.back(), "volume");
    const auto temperature = std::find(listed.begin(), listed.end(), "temperature");
    ASSERT_NE(temperature, listed.end());
    plat::sendMessage(combo, plat::cb::setCurrentSelection, plat::WParam(temperature - listed.begin()), 0);
    plat::pressKey(plat::vk::returnKey);
    pump();
    EXPECT_STREQ(quantity->getQuantity()->getType()->name(), "ThermodynamicTemperature");
}

} // namespace
} // namespace vn::testing
