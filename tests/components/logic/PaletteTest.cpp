// The palette rows of the logic, arithmetic and signal processors: type name, description and
// category, in palette order, and what can (and cannot) be made by name.
#include "LogicTestSupport.h"

#include "components/PaletteGolden.h"


using namespace logic_test;

namespace {

using Row = component_test::GoldenRow;

const Row s_golden[] = {
    {"Logic / Boolean", "NOT", "Logical NOT"},
    {"Logic / Boolean", "AND", "Logical AND"},
    {"Logic / Boolean", "OR", "Logical OR"},
    {"Logic / Boolean", "XOR", "Logical XOR"},
    {"Logic / Boolean", "NAND", "Logical NAND"},
    {"Logic / Boolean", "NOR", "Logical NOR"},
    {"Logic / Boolean", "XNOR", "Logical XNOR"},
    {"Basic Constants", "BooleanConstant", "Boolean Constant"},
    {"Basic Constants", "IntegerConstant", "Integer Constant"},
    {"Hexa", "HexaConstant", "Integer Constant (hexadecimal)"},
    {"Basic Constants", "RealConstant", "Real Constant"},
    {"Basic Constants", "TextConstant", "Text Constant"},
    {"Bascules", "TFlipFlop", "Toggle Flip-Flop"},
    {"Bascules", "SRFlipFlop", "Set / Reset Flip-Flop"},
    {"Counters", "IntCounter", "Counter (Integer Numbers)"},
    {"Counters", "RealCounter", "Counter (Decimal Numbers)"},
    {"Value Generators", "Random", "Random Numbers Generator"},
    {"Arithmetic / Integer", "IntNeg", "- a"},
    {"Arithmetic / Integer", "IntAdd", "a + b"},
    {"Arithmetic / Integer", "IntSub", "a - b"},
    {"Arithmetic / Integer", "IntMul", "a * b"},
    {"Arithmetic / Integer", "IntDiv", "a / b"},
    {"Arithmetic / Integer", "IntRemain", "Remainder of a/b"},
    {"Arithmetic / Integer", "IntAbs", "| a |"},
    {"Arithmetic / Integer", "IntMin", "Minimum Value"},
    {"Arithmetic / Integer", "IntMax", "Maximum Value"},
    {"Logic / Bitwise", "BitwiseNOT", "Bitwise NOT"},
    {"Logic / Bitwise", "BitwiseAND", "Bitwise AND"},
    {"Logic / Bitwise", "BitwiseOR", "Bitwise OR"},
    {"Logic / Bitwise", "BitwiseXOR", "Bitwise XOR"},
    {"Logic / Bitwise", "BitwiseNAND", "Bitwise NAND"},
    {"Logic / Bitwise", "BitwiseNOR", "Bitwise NOR"},
    {"Logic / Bitwise", "BitwiseXNOR", "Bitwise XNOR"},
    {"Arithmetic / Integer", "IntEqual", "a = b ?"},
    {"Arithmetic / Integer", "IntDiff", "a <> b ?"},
    {"Arithmetic / Integer", "IntGreater", "a > b ?"},
    {"Arithmetic / Integer", "IntLess", "a < b ?"},
    {"Arithmetic / Integer", "IntGreaterOrEq", "a >= b ?"},
    {"Arithmetic / Integer", "IntLessOrEq", "a <= b ?"},
    {"Math", "ArcCos", "arccosine  |  \"res\" in [rad]"},
    {"Math", "ArcSin", "arcsine  |  \"res\" in [rad]"},
    {"Math", "ArcTan", "arctangent  |  \"res\" in [rad]"},
    {"Math", "Cos", "cosine  |  \"x\" in [rad]"},
    {"Math", "Sin", "sine  |  \"x\" in [rad]"},
    {"Math", "Tan", "tangent  |  \"x\" in [rad]"},
    {"Math", "CosH", "Hyperbolic Cosine"},
    {"Math", "SinH", "Hyperbolic Sine"},
    {"Math", "TanH", "Hyperbolic Tangent"},
    {"Math", "Exp", "Exponential"},
    {"Math", "Log", "Natural Logarithm "},
    {"Math", "Log10", "Base-10 Logarithm"},
    {"Math", "Power", "x Raised to the Power of y"},
    {"Math", "Sqr", "x ^ 2"},
    {"Math", "Sqrt", "Square Root"},
    {"Math", "Ceil", "Ceiling (smallest integer >= x)"},
    {"Math", "Floor", "Floor (largest integer <= x)"},
    {"Math", "Reciproc", "1 / x"},
    {"Math", "NormExp", "Normalized Exponential"},
    {"Arithmetic / Real", "Neg", "- a"},
    {"Arithmetic / Real", "Add", "a + b"},
    {"Arithmetic / Real", "Sub", "a - b"},
    {"Arithmetic / Real", "Mul", "a * b"},
    {"Arithmetic / Real", "Div", "a / b"},
    {"Arithmetic / Real", "Abs", "| a |"},
    {"Arithmetic / Real", "Average", "Average Value"},
    {"Arithmetic / Real", "Min", "Minimum Value"},
    {"Arithmetic / Real", "Max", "Maximum Value"},
    {"Arithmetic / Real", "Equal", "a = b ?"},
    {"Arithmetic / Real", "Diff", "a <> b ?"},
    {"Arithmetic / Real", "Greater", "a > b ?"},
    {"Arithmetic / Real", "Less", "a < b ?"},
    {"Arithmetic / Real", "GreaterOrEq", "a >= b ?"},
    {"Arithmetic / Real", "LessOrEq", "a <= b ?"},
    {"Signal Generators", "EdgeDetect", "Edges Detector"},
    {"Signal Generators", "Starter", "Starter"},
    {"Signal Generators", "SigRepeat", "Signal Repeater"},
    {"Signal Generators", "ClockGen", "Clock Generator (BUGGY : DO NOT USE FOR FINAL APPLICATIONS !)"},
    {"Signal Generators", "SimpleTimer", "Timer"},
};

TEST(LogicPalette, RowsOfTheFamilyInPaletteOrder)
{
    component_test::expectPaletteBlock(s_golden);
}

TEST(LogicPalette, EveryRowMakesItsClassByNameWithTheDefaultControlSize)
{
    Network network;
    for (const Row& row : s_golden) {
        Ref<Processor> made = network.add(row.type);
        EXPECT_FALSE(made->isWidget()) << row.type;
        if (std::string(row.type).find("Constant") != std::string::npos)
            continue;   // the constants: see the constants' tests
        EXPECT_FALSE(made->hasOwnSize()) << row.type;
        EXPECT_FALSE(made->isEditableInDesign()) << row.type;
        EXPECT_FALSE(made->getProjectData()) << row.type;
    }
}

TEST(LogicPalette, BasesAreNeitherInThePaletteNorMadeByName)
{
    const char* bases[] = {"BinaryBooleanOperator", "FlipFlop", "CounterProcessor", "IntegerFunction",
                           "SingleParamIntegerFunction", "TwoParamsIntegerFunction", "UnaryIntArithOperator",
                           "BinaryIntArithOperator", "UnaryIntBitwiseLogicalOperator",
                           "BinaryIntBitwiseLogicalOperator", "IntComparOperator", "MathFunction",
                           "SingleParamMathFunction", "TwoParamsMathFunction", "RealFunction",
                           "SingleParamRealFunction", "TwoParamsRealFunction", "UnaryArithOperator",
                           "BinaryArithOperator", "ComparOperator", "SignalGenerator", "PassiveSigGen",
                           "ActiveSigGen"};
    for (const char* base : bases) {
        EXPECT_FALSE(getVandrel()->plugObjTypes()->find(Str(base))) << base;
        EXPECT_EQ(findType(base), nullptr) << base;
        EXPECT_TRUE(getVandrel()->createProcessor(Str(base), plat::WindowHandle())->isDummy()) << base;
    }
}

// Ports as each kind of processor presents them: inputs, then outputs, with flow and type.
struct PortsCase {
    const char* type;
    const char* ports;
};

std::string describePorts(const Ref<Processor>& processor)
{
    std::string text;
    for (InputPort* input : processor->inputs)
        text += std::string(input->getName().c_str()) + (input->isDataFlow() ? ":" : ">") +
                input->tokenType->typeName().c_str() + " ";
    text += "->";
    for (OutputPort* output : processor->outputs)
        text += std::string(" ") + output->getName().c_str() + (output->isDataFlow() ? ":" : ">") +
                output->tokenType->typeName().c_str() + (output->isSharable() ? "" : "*");
    return text;
}

TEST(LogicPalette, PortsInPresentationOrder)
{
    const PortsCase cases[] = {
        {"NOT", "a:BooleanToken -> res:BooleanToken"},
        {"XNOR", "a:BooleanToken b:BooleanToken -> res:BooleanToken"},
        {"TFlipFlop", "clk>StatelessToken -> q:BooleanToken"},
        {"SRFlipFlop", "set>StatelessToken reset>StatelessToken -> q:BooleanToken"},
        {"IntCounter", "inc>StatelessToken dec>StatelessToken reset>StatelessToken step:IntegerToken -> val:IntegerToken"},
        {"RealCounter", "inc>StatelessToken dec>StatelessToken reset>StatelessToken step:RealToken -> val:RealToken"},
        {"Random", "range:RangeToken next>StatelessToken -> val>RealToken"},
        {"IntNeg", "a:IntegerToken -> res:IntegerToken"},
        {"IntMax", "a:IntegerToken b:IntegerToken -> res:IntegerToken"},
        {"BitwiseNOT", "a:IntegerToken -> res:IntegerToken"},
        {"BitwiseXNOR", "a:IntegerToken b:IntegerToken -> res:IntegerToken"},
        {"IntLessOrEq", "a:IntegerToken b:IntegerToken -> res:BooleanToken"},
        {"Sqrt", "x:RealToken -> res:RealToken"},
        {"Power", "x:RealToken y:RealToken -> res:RealToken"},
        {"Abs", "a:RealToken -> res:RealToken"},
        {"Average", "a:RealToken b:RealToken -> res:RealToken"},
        {"LessOrEq", "a:RealToken b:RealToken -> res:BooleanToken"},
        {"EdgeDetect", "a:BooleanToken -> rise>StatelessToken fall>StatelessToken"},
        {"Starter", "-> init>StatelessToken"},
        {"SigRepeat", "sig>StatelessToken count:IntegerToken -> rep>StatelessToken"},
        {"ClockGen", "period:RealToken -> tick>StatelessToken"},
        {"SimpleTimer", "Start>StatelessToken Stop>StatelessToken Period:RealToken -> Tic>StatelessToken"},
    };
    Network network;
    for (const PortsCase& each : cases) {
        Ref<Processor> made = network.add(each.type);
        EXPECT_EQ(describePorts(made), each.ports) << each.type;
        for (InputPort* input : made->inputs)
            EXPECT_FALSE(input->isAutoConnecting()) << each.type;
    }
}

// The default token of each input, in its text form.
struct DefaultCase {
    const char* type;
    const char* input;
    const char* tokenClass;
    const char* text;
};

TEST(LogicPalette, DefaultTokensOfTheInputs)
{
    const DefaultCase cases[] = {
        {"AND", "b", "BoolVarTk", "False"},       {"IntCounter", "step", "IntVarTk", "1"},
        {"RealCounter", "step", "RealVarTk", "1"}, {"IntCounter", "inc", "StatelessToken", ""},
        {"Random", "range", "RangeVarTk", "[ 0 ; 1 ]"}, {"IntAdd", "b", "IntVarTk", "0"},
        {"IntEqual", "a", "IntVarTk", "0"},        {"Cos", "x", "RealVarTk", "0"},
        {"Power", "y", "RealVarTk", "1"},          {"Div", "b", "RealVarTk", "0"},
        {"Less", "a", "RealVarTk", "0"},           {"EdgeDetect", "a", "BoolVarTk", "False"},
        {"SigRepeat", "count", "IntVarTk", "1"},   {"ClockGen", "period", "RealVarTk", "0.5"},
        {"SimpleTimer", "Period", "RealVarTk", "1"},
    };
    Network network;
    for (const DefaultCase& each : cases) {
        Ref<Processor> made = network.add(each.type);
        Ref<Token> token = made->findInput(Str(each.input))->getDefaultToken();
        ASSERT_TRUE(token) << each.type << "." << each.input;
        EXPECT_STREQ(token->getType()->name(), each.tokenClass) << each.type << "." << each.input;
        if (Ref<IReadableProperty> readable = refCast<IReadableProperty>(token)) {
            EXPECT_EQ(std::string(readable->getText().c_str()), each.text) << each.type << "." << each.input;
        }
    }
}

} // namespace
