// Start-up of the unit pool: the prototype of every quantity class in table order, then the
// alternative-unit table, all in this file's one static initialiser, so the order never depends
// on the order in which files are initialised.
#include "components/quantities/QuantityClasses.h"

namespace vn {

namespace {

// One row of the alternative-unit table: a linear unit of the quantity of that display name.
struct AltUnitRow {
    const char* quantity;
    const char* name;
    const char* symbol;
    double ratio;
    double offset;
};

// Inches per meter: the double nearest 1 / 0.0254.
constexpr double k = 39.37007874015748;
// Turns kilogram-force and ton-force into newtons.
constexpr double gravity = 9.81;
// Short tons per kilogram.
constexpr double shortTonsPerKilogram = 0.0011023114;
// Megapascals per 1000 PSI, as the table has always used it.
constexpr double megapascalsPer1000Psi = 6.897;
// Meters per foot, as the table has always used it.
constexpr double metersPerFoot = 0.3048006;
// Pi to nine decimals, which the degree has always been computed from.
constexpr double tablePi = 3.141592654;
// 32 - 1.8 x 273.15 in double arithmetic: one unit in the last place above -459.67.
constexpr double fahrenheitOffset = -459.66999999999996;

// The degree sign is the one byte 0xB0 of the engine's 8-bit code page.
#define VN_DEGREE "\xB0"

void applyAltUnitTable(UnitPool& pool)
{
    // Computed ratios are computed here, in double precision, left operand first.
    const AltUnitRow rows[] = {
        {"ratio", "percent", "%", 100, 0},
        {"length", "millimeter", "mm", 1000, 0},
        {"length", "centimeter", "cm", 100, 0},
        {"length", "kilometer", "km", 0.001, 0},
        {"length", "inch", "inch", k, 0},
        {"mass", "ton", "t", 0.001, 0},
        {"mass", "tons", "tons", shortTonsPerKilogram, 0},
        {"time", "minute", "min", 1.0 / 60, 0},
        {"time", "hour", "h", 1.0 / 3600, 0},
        {"temperature", "degree Celsius", VN_DEGREE "C", 1, -273.15},
        {"temperature", "degree Fahrenheit", VN_DEGREE "F", 1.8, fahrenheitOffset},
        {"area", "square millimeter", "mm2", 1000000, 0},
        {"area", "square centimeter", "cm2", 10000, 0},
        {"area", "square inch", "inch2", k * k, 0},
        {"speed", "millimeter per second", "mm/s", 1000, 0},
        {"speed", "inch per second", "inch/s", k, 0},
        {"speed", "meter per minute", "m/min", 60, 0},
        {"speed", "inch per minute", "inch/min", 60 * k, 0},
        {"acceleration", "millimeter per second squared", "mm/s2", 1000, 0},
        {"acceleration", "inch per second squared", "inch/s2", k, 0},
        {"acceleration", "meter per minute squared", "m/min2", 60.0 * 60.0, 0},
        {"acceleration", "inch per minute squared", "inch/min2", (60.0 * 60.0) * k, 0},
        {"plane angle", "degree", VN_DEGREE, 180 / tablePi, 0},
        {"frequency", "per second", "/s", 1, 0},
        {"force", "kilonewton", "kN", 0.001, 0},
        {"force", "ton force", "Ton", 0.001 / gravity, 0},
        {"force", "tons force", "Tons", shortTonsPerKilogram / gravity, 0},
        {"force", "meter kilogram per second squared", "m*kg/s2", 1, 0},
        {"force", "meter ton per second squared", "m*t/s2", 0.001, 0},
        {"pressure", "newton per square millimeter", "N/mm2", 0.000001, 0},
        {"pressure", "kilogram force per square millimeter", "Kg/mm2", 0.000001 / gravity, 0},
        {"pressure", "kilogram per millimeter per second squared", "kg/(mm*s2)", 0.001, 0},
        {"pressure", "1000 PSI", "PSI*1000", 0.000001 / megapascalsPer1000Psi, 0},
        {"energy", "newton meter", "N*m", 1, 0},
        {"energy", "square meter kilogram per second squared", "m2*kg/s2", 1, 0},
        {"power", "joule per second", "J/s", 1, 0},
        {"power", "square meter kilogram per second cubed", "m2*kg/s3", 1, 0},
        {"electric pot. diff.", "watt per ampere", "W/A", 1, 0},
        {"electric pot. diff.", "square meter kilogram per second cubed per ampere", "m2*kg/(s3*A)", 1, 0},
        {"linear force", "kilonewton per meter", "kN/m", 0.001, 0},
        {"linear force", "ton force per meter", "Ton/m", 0.001 / gravity, 0},
        {"linear force", "tons force per foot", "Tons/foot", (shortTonsPerKilogram / gravity) * metersPerFoot, 0},
        {"speed gain", "millimeter volt per second", "mm*V/s", 1000, 0},
        {"speed gain", "centimeter volt per second", "cm*V/s", 100, 0},
        {"speed gain", "inch volt per second", "inch*V/s", k, 0},
        {"encoder resolution", "pitch per millimeter", "p/mm", 0.001, 0},
        {"encoder resolution", "pitch per centimeter", "p/cm", 0.01, 0},
        {"encoder resolution", "pitch per inch", "p/inch", 1 / k, 0},
        {"threshold beam", "pitch per 400 meter second", "p/400*m*s", 400, 0},
        {"threshold beam", "pitch per 400 millimeter second", "p/400*mm*s", 400000, 0},
        {"threshold beam", "pitch per 400 centimeter second", "p/400*cm*s", 40000, 0},
        {"threshold beam", "pitch per 400 inch second", "p/400*inch*s", k * 400, 0},
    };
    for (const AltUnitRow& row : rows)
        pool.addAltUnit(Str(row.quantity), Str(row.name), Str(row.symbol), row.ratio, row.offset);
}

#undef VN_DEGREE

// The class's type record first, so the class is known by name, then its prototype.
template <class X>
void registerPrototype()
{
    X::LocalType::instance();
    CreatingRef<X> prototype;
    QuantityRegistrar registrar{Ref<IQuantity>(prototype.get())};
}

struct UnitPoolStartUp {
    UnitPoolStartUp()
    {
#define VN_REGISTER_QUANTITY_(Class, ...) registerPrototype<Class>();
        VN_QUANTITY_CLASSES(VN_REGISTER_QUANTITY_)
#undef VN_REGISTER_QUANTITY_
        applyAltUnitTable(*UnitPool::instance());
    }
};

const UnitPoolStartUp s_unitPoolStartUp;

} // namespace

} // namespace vn
