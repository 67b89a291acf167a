// ActiveX control maker and display: palette rows and ports, the tokens the maker emits for
// changes of its inputs, and the text the display shows for a token.
#include "ControlTestSupport.h"

#include "control/ActiveXDisplay.h"
#include "control/ActiveXMaker.h"
#include "core/Connection.h"
#include "core/InputPort.h"
#include "tests/ui/UiWindowTestSupport.h"
#include "tokens/RangeSizeTokens.h"

#include <string>
#include <vector>

using namespace control_test;

namespace {

// Records every ActiveX token reaching it: class id and, when valid, the size.
class ControlWatcher : public StdProcessor {
    VN_OBJ(ControlWatcher)
    VN_DATA_INPUT(control);
    ControlWatcher() { declareInput<&ControlWatcher::onControl>(control, "ActiveXToken"); }
    void onControl(Ref<ActiveXToken> token)
    {
        Dims size;
        std::string text = token->getClassId().c_str();
        if (token->getSize(size))
            text += " " + std::to_string(size.width) + "x" + std::to_string(size.height);
        else
            text += " -";
        seen.push_back(text);
    }
    std::vector<std::string> seen;
};

struct PortRow {
    const char* port;
    bool input;
    const char* tokenType;
};

TEST(ActiveXPalette, RowsAndPorts)
{
    struct Row {
        const char* type;
        const char* description;
        std::vector<PortRow> ports;
    };
    const Row rows[] = {
        {"ActiveXMaker", "Active X Control Maker",
         {{"classId", true, "TextToken"}, {"size", true, "SizeToken"}, {"control", false, "ActiveXToken"}}},
        {"ActiveXDisplay", "Size Display", {{"val", true, "ActiveXToken"}}},
    };
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    for (const Row& row : rows) {
        Ref<TypeRef> entry = palette->find(Str(row.type));
        ASSERT_TRUE(entry) << row.type;
        EXPECT_STREQ(entry->category().c_str(), "Active X Controls") << row.type;
        EXPECT_STREQ(entry->description().c_str(), row.description) << row.type;
        EXPECT_EQ(entry->propertyType(), nullptr) << row.type;
        EXPECT_EQ(entry->maxInstances(), -1) << row.type;
        EXPECT_EQ(entry->maxInstancesPerScreen(), -1) << row.type;

        Network network;
        Ref<Processor> made = network.add(row.type);
        EXPECT_STREQ(made->getType()->name(), row.type);
        for (const PortRow& port : row.ports) {
            if (port.input) {
                Ref<InputPort> input = made->findInput(Str(port.port));
                ASSERT_TRUE(input) << row.type << "." << port.port;
                EXPECT_TRUE(input->isDataFlow()) << port.port;
                EXPECT_FALSE(input->isAutoConnecting()) << port.port;
                EXPECT_STREQ(input->getTokenType()->typeName().c_str(), port.tokenType) << port.port;
            } else {
                Ref<OutputPort> output = made->findOutput(Str(port.port));
                ASSERT_TRUE(output) << row.type << "." << port.port;
                EXPECT_TRUE(output->isDataFlow()) << port.port;
                EXPECT_TRUE(output->isSharable()) << port.port;
                EXPECT_STREQ(output->getTokenType()->typeName().c_str(), port.tokenType) << port.port;
            }
        }
    }
    // The maker's ports come in the order classId, size, control.
    Network network;
    Ref<Processor> maker = network.add("ActiveXMaker");
    std::vector<std::string> names;
    for (InputPort* port : maker->inputs)
        names.push_back(port->getName().c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"classId", "size"}));
    EXPECT_EQ(maker->outputs.size(), 1u);
}

// One step: a class id (when text is set) or a size arriving at the maker.
struct Step {
    const char* classId;   // null: the step is a size
    Dims size;
};

struct MakerCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> emitted;
};

TEST(ActiveXMaker, EmitsForEveryChangeWithTheSizeOnlyWhenBothSidesArePositive)
{
    const MakerCase cases[] = {
        {"class id before any size has no size", {{"{A-1}", {}}}, {"{A-1} -"}},
        {"width 0", {{"{A-1}", {}}, {nullptr, {0, 40}}}, {"{A-1} -", "{A-1} -"}},
        {"height 0", {{"{A-1}", {}}, {nullptr, {40, 0}}}, {"{A-1} -", "{A-1} -"}},
        {"negative width", {{nullptr, {-5, 40}}}, {" -"}},
        {"1 x 1", {{"{A-1}", {}}, {nullptr, {1, 1}}}, {"{A-1} -", "{A-1} 1x1"}},
        {"same class id twice emits once", {{"{A-1}", {}}, {"{A-1}", {}}}, {"{A-1} -"}},
        {"same size twice emits once", {{nullptr, {80, 40}}, {nullptr, {80, 40}}}, {" 80x40"}},
        {"the initial size -1 x -1 emits nothing", {{nullptr, {-1, -1}}}, {}},
        {"the initial empty class id emits nothing", {{"", {}}}, {}},
        {"one side changing emits", {{nullptr, {80, 40}}, {nullptr, {80, 41}}}, {" 80x40", " 80x41"}},
        {"class id and size keep each other",
         {{nullptr, {80, 40}}, {"{B-2}", {}}, {"{b-2}", {}}},
         {" 80x40", "{B-2} 80x40", "{b-2} 80x40"}},
    };
    for (const MakerCase& each : cases) {
        Network network;
        Ref<Processor> maker = network.add("ActiveXMaker");
        Ref<ControlWatcher> watcher = makeObj<ControlWatcher>();
        Network::connect(maker, "control", watcher, "control");
        watcher->seen.clear();   // whatever the output held when connected
        for (const Step& step : each.steps) {
            if (step.classId)
                maker->findInput(Str("classId"))->receive(makeObj<TextTk>(Str(step.classId)));
            else
                maker->findInput(Str("size"))->receive(makeObj<SizeTk>(step.size));
        }
        EXPECT_EQ(watcher->seen, each.emitted) << each.name;
        watcher->disconnectAll();
    }
}

TEST(ActiveXMaker, LaterConnectionsReceiveTheLastToken)
{
    Network network;
    Ref<Processor> maker = network.add("ActiveXMaker");
    maker->findInput(Str("classId"))->receive(makeObj<TextTk>(Str("{C-3}")));
    maker->findInput(Str("size"))->receive(makeObj<SizeTk>(int16_t(300), int16_t(200)));

    Ref<ControlWatcher> watcher = makeObj<ControlWatcher>();
    Network::connect(maker, "control", watcher, "control");
    EXPECT_EQ(watcher->seen, std::vector<std::string>{"{C-3} 300x200"});
    watcher->disconnectAll();
}

TEST(ActiveXDisplay, TextOfAToken)
{
    struct TextCase {
        Ref<ActiveXToken> token;
        const char* text;
    };
    Ref<ActiveXTk> sizeNotValid = makeObj<ActiveXTk>(Str("{E-5}"));
    sizeNotValid->size = Dims{80, 40};
    const TextCase cases[] = {
        {makeObj<ActiveXTk>(Str("{E-5}"), Dims{80, 40}), "{E-5} 80 x 40"},
        {makeObj<ActiveXTk>(Str("{E-5}")), "{E-5}"},
        {sizeNotValid, "{E-5}"},
        {makeObj<NullActiveX>(), ""},
        {makeObj<ActiveXTk>(Str(""), Dims{1, 2}), " 1 x 2"},
    };
    for (const TextCase& each : cases)
        EXPECT_STREQ(ActiveXDisplay::textOf(*each.token).c_str(), each.text) << each.text;
}

class ActiveXDisplayWindowTest : public vn::testing::UiWindowTest {};

TEST_F(ActiveXDisplayWindowTest, ShowsWhatTheMakerEmits)
{
    Network network;
    Ref<Processor> maker = network.add("ActiveXMaker");
    Ref<Processor> display = network.add("ActiveXDisplay");
    // A value before the window exists is not shown and does not crash.
    display->findInput(Str("val"))->receive(makeObj<ActiveXTk>(Str("{early}")));
    display->createWindow(parent, nullptr);
    auto* shown = dynamic_cast<ActiveXDisplay*>(display.get());
    ASSERT_TRUE(shown && shown->getEditor());
    Network::connect(maker, "control", display, "val");

    maker->findInput(Str("classId"))->receive(makeObj<TextTk>(Str("{F-6}")));
    EXPECT_STREQ(shown->getEditor()->getText().c_str(), "{F-6}");
    maker->findInput(Str("size"))->receive(makeObj<SizeTk>(int16_t(80), int16_t(40)));
    EXPECT_STREQ(shown->getEditor()->getText().c_str(), "{F-6} 80 x 40");
    maker->findInput(Str("size"))->receive(makeObj<SizeTk>(int16_t(0), int16_t(40)));
    EXPECT_STREQ(shown->getEditor()->getText().c_str(), "{F-6}");
    network.forget(display);
    display->disconnectAll();
    display->destroyWindow();
}

} // namespace
