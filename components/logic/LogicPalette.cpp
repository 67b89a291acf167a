// The palette entries of the logic, arithmetic and signal processors, one row per class in
// palette order; the family's place among the others is PaletteFamily::Logic, so that the
// order never depends on the order in which files are initialised.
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
#include "core/PaletteRows.h"

namespace vn {

namespace {

struct LogicPaletteRegistration {
    LogicPaletteRegistration()
    {
        const char* const boolean = "Logic / Boolean";
        const char* const integer = "Arithmetic / Integer";
        const char* const real = "Arithmetic / Real";
        const char* const signals = "Signal Generators";
        const PaletteRow rows[] = {
            paletteRow<NOT>(boolean, "Logical NOT"),
            paletteRow<AND>(boolean, "Logical AND"),
            paletteRow<OR>(boolean, "Logical OR"),
            paletteRow<XOR>(boolean, "Logical XOR"),
            paletteRow<NAND>(boolean, "Logical NAND"),
            paletteRow<NOR>(boolean, "Logical NOR"),
            paletteRow<XNOR>(boolean, "Logical XNOR"),
            paletteRow<BooleanConstant>("Basic Constants", "Boolean Constant"),
            paletteRow<IntegerConstant>("Basic Constants", "Integer Constant"),
            paletteRow<HexaConstant>("Hexa", "Integer Constant (hexadecimal)"),
            paletteRow<RealConstant>("Basic Constants", "Real Constant"),
            paletteRow<TextConstant>("Basic Constants", "Text Constant"),
            paletteRow<TFlipFlop>("Bascules", "Toggle Flip-Flop"),
            paletteRow<SRFlipFlop>("Bascules", "Set / Reset Flip-Flop"),
            paletteRow<IntCounter>("Counters", "Counter (Integer Numbers)"),
            paletteRow<RealCounter>("Counters", "Counter (Decimal Numbers)"),
            paletteRow<Random>("Value Generators", "Random Numbers Generator"),
            paletteRow<IntNeg>(integer, "- a"),
            paletteRow<IntAdd>(integer, "a + b"),
            paletteRow<IntSub>(integer, "a - b"),
            paletteRow<IntMul>(integer, "a * b"),
            paletteRow<IntDiv>(integer, "a / b"),
            paletteRow<IntRemain>(integer, "Remainder of a/b"),
            paletteRow<IntAbs>(integer, "| a |"),
            paletteRow<IntMin>(integer, "Minimum Value"),
            paletteRow<IntMax>(integer, "Maximum Value"),
            paletteRow<BitwiseNOT>("Logic / Bitwise", "Bitwise NOT"),
            paletteRow<BitwiseAND>("Logic / Bitwise", "Bitwise AND"),
            paletteRow<BitwiseOR>("Logic / Bitwise", "Bitwise OR"),
            paletteRow<BitwiseXOR>("Logic / Bitwise", "Bitwise XOR"),
            paletteRow<BitwiseNAND>("Logic / Bitwise", "Bitwise NAND"),
            paletteRow<BitwiseNOR>("Logic / Bitwise", "Bitwise NOR"),
            paletteRow<BitwiseXNOR>("Logic / Bitwise", "Bitwise XNOR"),
            paletteRow<IntEqual>(integer, "a = b ?"),
            paletteRow<IntDiff>(integer, "a <> b ?"),
            paletteRow<IntGreater>(integer, "a > b ?"),
            paletteRow<IntLess>(integer, "a < b ?"),
            paletteRow<IntGreaterOrEq>(integer, "a >= b ?"),
            paletteRow<IntLessOrEq>(integer, "a <= b ?"),
            paletteRow<ArcCos>("Math", "arccosine  |  \"res\" in [rad]"),
            paletteRow<ArcSin>("Math", "arcsine  |  \"res\" in [rad]"),
            paletteRow<ArcTan>("Math", "arctangent  |  \"res\" in [rad]"),
            paletteRow<Cos>("Math", "cosine  |  \"x\" in [rad]"),
            paletteRow<Sin>("Math", "sine  |  \"x\" in [rad]"),
            paletteRow<Tan>("Math", "tangent  |  \"x\" in [rad]"),
            paletteRow<CosH>("Math", "Hyperbolic Cosine"),
            paletteRow<SinH>("Math", "Hyperbolic Sine"),
            paletteRow<TanH>("Math", "Hyperbolic Tangent"),
            paletteRow<Exp>("Math", "Exponential"),
            paletteRow<Log>("Math", "Natural Logarithm "),
            paletteRow<Log10>("Math", "Base-10 Logarithm"),
            paletteRow<Power>("Math", "x Raised to the Power of y"),
            paletteRow<Sqr>("Math", "x ^ 2"),
            paletteRow<Sqrt>("Math", "Square Root"),
            paletteRow<Ceil>("Math", "Ceiling (smallest integer >= x)"),
            paletteRow<Floor>("Math", "Floor (largest integer <= x)"),
            paletteRow<Reciproc>("Math", "1 / x"),
            paletteRow<NormExp>("Math", "Normalized Exponential"),
            paletteRow<Neg>(real, "- a"),
            paletteRow<Add>(real, "a + b"),
            paletteRow<Sub>(real, "a - b"),
            paletteRow<Mul>(real, "a * b"),
            paletteRow<Div>(real, "a / b"),
            paletteRow<Abs>(real, "| a |"),
            paletteRow<Average>(real, "Average Value"),
            paletteRow<Min>(real, "Minimum Value"),
            paletteRow<Max>(real, "Maximum Value"),
            paletteRow<Equal>(real, "a = b ?"),
            paletteRow<Diff>(real, "a <> b ?"),
            paletteRow<Greater>(real, "a > b ?"),
            paletteRow<Less>(real, "a < b ?"),
            paletteRow<GreaterOrEq>(real, "a >= b ?"),
            paletteRow<LessOrEq>(real, "a <= b ?"),
            paletteRow<EdgeDetect>(signals, "Edges Detector"),
            paletteRow<Starter>(signals, "Starter"),
            paletteRow<SigRepeat>(signals, "Signal Repeater"),
            paletteRow<ClockGen>(signals, "Clock Generator (BUGGY : DO NOT USE FOR FINAL APPLICATIONS !)"),
            paletteRow<SimpleTimer>(signals, "Timer"),
        };
        registerPaletteRows(PaletteFamily::Logic, rows);
    }
};

const LogicPaletteRegistration s_logicPaletteRegistration;

} // namespace

} // namespace vn
