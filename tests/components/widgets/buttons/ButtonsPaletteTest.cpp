// The palette rows of the buttons, their ports, and the abstract bases that are not offered.
#include "ButtonsTestSupport.h"

#include "core/Vandrel.h"

#include <set>

using namespace buttons_test;

namespace {

struct Row {
    const char* type;
    const char* description;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
};

const std::vector<std::string> s_three = {"down", "up", "isPushed"};

const Row s_golden[] = {
    {"Button", "Button", {"hintId", "look", "style", "caption"}, s_three},
    {"Toggle", "Toggle Button", {"hintId", "look", "style", "caption", "setVal"}, s_three},
    {"IntlButton", "Button (International)", {"hintId", "look", "style", "dico", "captionId"}, s_three},
    {"IntlToggle", "Toggle Button (International)", {"hintId", "look", "style", "dico", "captionId", "setVal"}, s_three},
    {"TestButton", "Test Button (show the name of the plugged input)", {"hintId", "look", "style"}, {"down"}},
    {"TestToggle", "Test Toggle Button (show the name of the plugged input)", {"hintId", "look", "style"}, {"isPushed"}},
    {"PicButton", "Button with Picture", {"hintId", "look", "style", "picture"}, s_three},
    {"PicToggle", "Toggle Button with Picture", {"hintId", "look", "style", "picture", "setVal"}, s_three},
};

TEST(ButtonsPalette, RowsInPaletteOrder)
{
    std::set<std::string> ours;
    std::vector<std::string> expected;
    for (const Row& row : s_golden) {
        ours.insert(row.type);
        expected.push_back(std::string("Buttons | ") + row.type + " | " + row.description);
    }
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    std::vector<std::string> found;
    int first = 0;
    int last = 0;
    for (int position = 1; position <= palette->size(); ++position) {
        Ref<TypeRef> entry = palette->at(position);
        if (!ours.count(entry->typeName().c_str()))
            continue;
        found.push_back(std::string(entry->category().c_str()) + " | " + entry->typeName().c_str() + " | " +
                        entry->description().c_str());
        first = first ? first : position;
        last = position;
    }
    EXPECT_EQ(found, expected);
    EXPECT_EQ(last - first + 1, static_cast<int>(expected.size()));
}

TEST(ButtonsPalette, PortsInOrderAndNotAWidgetWithoutAWindow)
{
    for (const Row& row : s_golden) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(row.type), plat::WindowHandle());
        ASSERT_FALSE(made->isDummy()) << row.type;
        std::vector<std::string> inputs, outputs;
        for (InputPort* input : made->inputs)
            inputs.emplace_back(input->getName().c_str());
        for (OutputPort* output : made->outputs)
            outputs.emplace_back(output->getName().c_str());
        EXPECT_EQ(inputs, row.inputs) << row.type;
        EXPECT_EQ(outputs, row.outputs) << row.type;
        EXPECT_TRUE(made->isWidget()) << row.type;
        EXPECT_FALSE(made->canTakeFocus()) << row.type;
        EXPECT_EQ(made->findInput(Str("look"))->isAutoConnecting(), true) << row.type;
        EXPECT_EQ(made->findInput(Str("hintId"))->isAutoConnecting(), false) << row.type;
        made->disconnectAll();
    }
}

TEST(ButtonsPalette, AbstractBasesAreNotMadeByName)
{
    for (const char* base : {"ButtonProcessor", "AllOutputsButton", "SimpleButton", "BaseIntlButton", "PictureButton",
                             "BaseTestButton"}) {
        Ref<Processor> made = getVandrel()->createProcessor(Str(base), plat::WindowHandle());
        EXPECT_TRUE(!made || made->isDummy()) << base;
    }
}

TEST(ButtonsPalette, ButtonPDIsMadeByItsTypeRecordReleased)
{
    Type* type = findType("ButtonPD");
    ASSERT_NE(type, nullptr);
    Ref<Obj> made(type->create());
    Ref<ButtonPD> record = refCast<ButtonPD>(made);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->pushed.get());
    EXPECT_FALSE(record->getOwner());
}

} // namespace
