// The palette rows and ports of the bridges and of the control-insertion processor.
#include "ControlTestSupport.h"

#include "core/InputPort.h"

using namespace control_test;

namespace {

struct Row {
    const char* type;
    const char* category;
    const char* description;
    int maxInstances;
    const char* port;
    bool input;
    const char* tokenType;
    const char* defaultClass;   // of an input's default token; null for none
};

const Row s_rows[] = {
    {"SignalScriptSrc", "Active X Bridges", "Code => Signal (method \"InjectSignal\")", -1, "sig", false, "StatelessToken", nullptr},
    {"BooleanScriptSrc", "Active X Bridges", "Code => Boolean (method \"InjectBoolean\")", -1, "val", false, "BooleanToken", nullptr},
    {"IntegerScriptSrc", "Active X Bridges", "Code => Integer (method \"InjectInteger\")", -1, "val", false, "IntegerToken", nullptr},
    {"RealScriptSrc", "Active X Bridges", "Code => Real (method \"InjectReal\")", -1, "val", false, "RealToken", nullptr},
    {"TextScriptSrc", "Active X Bridges", "Code => Text (method \"InjectText\")", -1, "val", false, "TextToken", nullptr},
    {"SignalScriptSink", "Active X Bridges", "Signal => Code (event \"SendSignal\")", -1, "sig", true, "StatelessToken", "StatelessToken"},
    {"BooleanScriptSink", "Active X Bridges", "Boolean => Code (event \"SendBoolean\")", -1, "val", true, "BooleanToken", "BoolVarTk"},
    {"IntegerScriptSink", "Active X Bridges", "Integer => Code (event \"SendInteger\")", -1, "val", true, "IntegerToken", "IntVarTk"},
    {"RealScriptSink", "Active X Bridges", "Real => Code (event \"SendReal\")", -1, "val", true, "RealToken", "RealVarTk"},
    {"TextScriptSink", "Active X Bridges", "Text => Code (event \"SendText\")", -1, "val", true, "TextToken", "TextVarTk"},
    {"TeskMan", "Tesk", "Tesk Engine (needs an \"InsertControl\" handler)", 1, "insertControl", true, "ActiveXToken", "NullActiveX"},
};

TEST(BridgePalette, RowsAndPorts)
{
    Ref<TypeSequence> palette = getVandrel()->plugObjTypes();
    for (const Row& row : s_rows) {
        Ref<TypeRef> entry = palette->find(Str(row.type));
        ASSERT_TRUE(entry) << row.type;
        EXPECT_STREQ(entry->category().c_str(), row.category) << row.type;
        EXPECT_STREQ(entry->description().c_str(), row.description) << row.type;
        EXPECT_EQ(entry->propertyType(), nullptr) << row.type;
        EXPECT_EQ(entry->maxInstances(), row.maxInstances) << row.type;
        EXPECT_EQ(entry->maxInstancesPerScreen(), row.maxInstances) << row.type;

        Ref<Processor> made = getVandrel()->createProcessor(Str(row.type), plat::WindowHandle());
        ASSERT_FALSE(made->isDummy()) << row.type;
        EXPECT_STREQ(made->getType()->name(), row.type);
        EXPECT_EQ(made->inputs.size(), row.input ? 1 : 0) << row.type;
        EXPECT_EQ(made->outputs.size(), row.input ? 0 : 1) << row.type;
        EXPECT_FALSE(made->isWidget()) << row.type;
        EXPECT_FALSE(made->hasOwnSize()) << row.type;
        Ref<Port> port;
        if (row.input) {
            Ref<InputPort> input = made->findInput(Str(row.port));
            ASSERT_TRUE(input) << row.type;
            Ref<Token> token = input->getDefaultToken();
            ASSERT_TRUE(token) << row.type;
            EXPECT_STREQ(token->getType()->name(), row.defaultClass) << row.type;
            port = input;
        } else {
            Ref<OutputPort> output = made->findOutput(Str(row.port));
            ASSERT_TRUE(output) << row.type;
            EXPECT_TRUE(output->isSharable()) << row.type;
            port = output;
        }
        EXPECT_FALSE(port->isDataFlow()) << row.type << " has an event port";
        EXPECT_STREQ(port->getTokenType()->typeName().c_str(), row.tokenType) << row.type;
    }
}

} // namespace
