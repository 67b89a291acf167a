// The palette entries of the logic, arithmetic and signal processors, one row per class in
// palette order (kept in one file so that the order does not depend on the order in which
// files are initialised).
#include "components/logic/BasicConstants.h"
#include "components/logic/BitwiseOperators.h"
#include "components/logic/BooleanLogic.h"
#include "components/logic/ClockGen.h"
#include "components/logic/Counters.h"
#include "components/logic/FlipFlops.h"
#include "components/logic/IntegerArithmetic.h"
#include "components/logic/IntegerComparisons.h"
#include "components/logic/MathFunctions.h"
#include "components/logic/RandomGenerator.h"
#include "components/logic/RealArithmetic.h"
#include "components/logic/RealComparisons.h"
#include "components/logic/SignalGenerators.h"
#include "components/logic/SimpleTimer.h"
#include "core/Vandrel.h"

namespace vn {

namespace {

struct PaletteRow {
    Type* type;
    const char* category;
    const char* description;
};

template <class X>
PaletteRow row(const char* category, const char* description)
{
    return PaletteRow{X::LocalType::instance(), category, description};
}

struct LogicPaletteRegistration {
    LogicPaletteRegistration()
    {
        const char* const boolean = "Logic / Boolean";
        const char* const integer = "Arithmetic / Integer";
        const char* const real = "Arithmetic / Real";
        const char* const signals = "Signal Generators";
        const PaletteRow rows[] = {
            row<NOT>(boolean, "Logical NOT"),
            row<AND>(boolean, "Logical AND"),
            row<OR>(boolean, "Logical OR"),
            row<XOR>(boolean, "Logical XOR"),
            row<NAND>(boolean, "Logical NAND"),
            row<NOR>(boolean, "Logical NOR"),
            row<XNOR>(boolean, "Logical XNOR"),
            row<BooleanConstant>("Basic Constants", "Boolean Constant"),
            row<IntegerConstant>("Basic Constants", "Integer Constant"),
            row<HexaConstant>("Hexa", "Integer Constant (hexadecimal)"),
            row<RealConstant>("Basic Constants", "Real Constant"),
            row<TextConstant>("Basic Constants", "Text Constant"),
            row<TFlipFlop>("Bascules", "Toggle Flip-Flop"),
            row<SRFlipFlop>("Bascules", "Set / Reset Flip-Flop"),
            row<IntCounter>("Counters", "Counter (Integer Numbers)"),
            row<RealCounter>("Counters", "Counter (Decimal Numbers)"),
            row<Random>("Value Generators", "Random Numbers Generator"),
            row<IntNeg>(integer, "- a"),
            row<IntAdd>(integer, "a + b"),
            row<IntSub>(integer, "a - b"),
            row<IntMul>(integer, "a * b"),
            row<IntDiv>(integer, "a / b"),
            row<IntRemain>(integer, "Remainder of a/b"),
            row<IntAbs>(integer, "| a |"),
            row<IntMin>(integer, "Minimum Value"),
            row<IntMax>(integer, "Maximum Value"),
            row<BitwiseNOT>("Logic / Bitwise", "Bitwise NOT"),
            row<BitwiseAND>("Logic / Bitwise", "Bitwise AND"),
            row<BitwiseOR>("Logic / Bitwise", "Bitwise OR"),
            row<BitwiseXOR>("Logic / Bitwise", "Bitwise XOR"),
            row<BitwiseNAND>("Logic / Bitwise", "Bitwise NAND"),
            row<BitwiseNOR>("Logic / Bitwise", "Bitwise NOR"),
            row<BitwiseXNOR>("Logic / Bitwise", "Bitwise XNOR"),
            row<IntEqual>(integer, "a = b ?"),
            row<IntDiff>(integer, "a <> b ?"),
            row<IntGreater>(integer, "a > b ?"),
            row<IntLess>(integer, "a < b ?"),
            row<IntGreaterOrEq>(integer, "a >= b ?"),
            row<IntLessOrEq>(integer, "a <= b ?"),
            row<ArcCos>("Math", "arccosine  |  \"res\" in [rad]"),
            row<ArcSin>("Math", "arcsine  |  \"res\" in [rad]"),
            row<ArcTan>("Math", "arctangent  |  \"res\" in [rad]"),
            row<Cos>("Math", "cosine  |  \"x\" in [rad]"),
            row<Sin>("Math", "sine  |  \"x\" in [rad]"),
            row<Tan>("Math", "tangent  |  \"x\" in [rad]"),
            row<CosH>("Math", "Hyperbolic Cosine"),
            row<SinH>("Math", "Hyperbolic Sine"),
            row<TanH>("Math", "Hyperbolic Tangent"),
            row<Exp>("Math", "Exponential"),
            row<Log>("Math", "Natural Logarithm "),
            row<Log10>("Math", "Base-10 Logarithm"),
            row<Power>("Math", "x Raised to the Power of y"),
            row<Sqr>("Math", "x ^ 2"),
            row<Sqrt>("Math", "Square Root"),
            row<Ceil>("Math", "Ceiling (smallest integer >= x)"),
            row<Floor>("Math", "Floor (largest integer <= x)"),
            row<Reciproc>("Math", "1 / x"),
            row<NormExp>("Math", "Normalized Exponential"),
            row<Neg>(real, "- a"),
            row<Add>(real, "a + b"),
            row<Sub>(real, "a - b"),
            row<Mul>(real, "a * b"),
            row<Div>(real, "a / b"),
            row<Abs>(real, "| a |"),
            row<Average>(real, "Average Value"),
            row<Min>(real, "Minimum Value"),
            row<Max>(real, "Maximum Value"),
            row<Equal>(real, "a = b ?"),
            row<Diff>(real, "a <> b ?"),
            row<Greater>(real, "a > b ?"),
            row<Less>(real, "a < b ?"),
            row<GreaterOrEq>(real, "a >= b ?"),
            row<LessOrEq>(real, "a <= b ?"),
            row<EdgeDetect>(signals, "Edges Detector"),
            row<Starter>(signals, "Starter"),
            row<SigRepeat>(signals, "Signal Repeater"),
            row<ClockGen>(signals, "Clock Generator (BUGGY : DO NOT USE FOR FINAL APPLICATIONS !)"),
            row<SimpleTimer>(signals, "Timer"),
        };
        Vandrel* manager = getVandrel();
        for (const PaletteRow& each : rows)
            TypeRegistrar(&manager->catalogue(), manager->plugObjTypes(), each.type, Str(each.category),
                          Str(each.description), nullptr, -1, -1);
    }
};

const LogicPaletteRegistration s_logicPaletteRegistration;

} // namespace

} // namespace vn
