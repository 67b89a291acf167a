// The unit pool as the library fills it while loading: every quantity and unit in pool order
// with names, exact symbol bytes, standard units and the ratios and offsets of the
// alternative-unit table; lookups by name; the pool's operations on a pool of the test's own;
// the scalar transforms and units; text object files with objects of the wrong kind.
#include "components/quantities/QuantityClasses.h"

#include "core/Exceptions.h"
#include "core/ObjectFile.h"
#include "tokens/SequenceTokens.h"
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vn;

struct QuantityRow {
    const char* type;
    const char* name;
    const char* unit;
    const char* symbol;
    int alternatives;
};

const QuantityRow s_quantities[] = {
    {"PureNumber", "pure number", "neutral", "", 0},
    {"RatioQuantity", "ratio", "neutral ratio", "", 1},
    {"Length", "length", "meter", "m", 4},
    {"Mass", "mass", "kilogram", "kg", 2},
    {"Time", "time", "second", "s", 2},
    {"ElectricCurrent", "electric current", "ampere", "A", 0},
    {"ThermodynamicTemperature", "temperature", "kelvin", "K", 2},
    {"AmountOfSubstance", "amount of substance", "mole", "mol", 0},
    {"LuminousIntensity", "luminous intensity", "candela", "cd", 0},
    {"Area", "area", "square meter", "m2", 3},
    {"Volume", "volume", "cubic meter", "m3", 0},
    {"Speed", "speed", "meter per second", "m/s", 4},
    {"Acceleration", "acceleration", "meter per second squared", "m/s2", 4},
    {"MassDensity", "mass density", "kilogram per cubic meter", "kg/m3", 0},
    {"SpecificVolume", "specific volume", "cubic meter per kilogram", "m3/kg", 0},
    {"PlaneAngle", "plane angle", "radian", "rad", 1},
    {"SolidAngle", "solid angle", "steradian", "sr", 0},
    {"Frequency", "frequency", "hertz", "Hz", 1},
    {"Force", "force", "newton", "N", 5},
    {"Pressure", "pressure", "pascal", "Pa", 4},
    {"Energy", "energy", "joule", "J", 2},
    {"PowerQuantity", "power", "watt", "W", 2},
    {"ElectricCharge", "electric charge", "coulomb", "C", 0},
    {"ElectricPotentialDifference", "electric pot. diff.", "volt", "V", 2},
    {"Capacitance", "capacitance", "farad", "F", 0},
    {"ElectricResistance", "electric resistance", "ohm", "Ohm", 0},
    {"ElectricConductance", "electric conductance", "siemens", "S", 0},
    {"MagneticFlux", "magnetic flux", "weber", "Wb", 0},
    {"MagneticFluxDensity", "magnetic flux density", "tesla", "T", 0},
    {"Inductance", "inductance", "henry", "H", 0},
    {"LuminousFlux", "luminous flux", "lumen", "lm", 0},
    {"Illuminance", "illuminance", "lux", "lx", 0},
    {"RadionuclideActivity", "radionuclide activity", "bequerel", "Bq", 0},
    {"AbsorbedDose", "absorbed dose", "gray", "Gy", 0},
    {"DoseEquivalent", "dose equivalent", "sievert", "Sv", 0},
    {"DynamicViscosity", "dynamic viscosity", "pascal second", "Pa*s", 0},
    {"MomentOfForce", "moment of force", "newton meter", "N*m", 0},
    {"LinearForce", "linear force", "newton per meter", "N/m", 3},
    {"AngularVelocity", "angular velocity", "radian per second", "rad/s", 0},
    {"AngularAcceleration", "angular acceleration", "radian per second squared", "rad/s2", 0},
    {"Irradiance", "irradiance", "watt per square meter", "W/m2", 0},
    {"SpecificEnergy", "specific energy", "joule per kilogram", "J/kg", 0},
    {"ThermalConductivity", "thermal conductivity", "watt per meter kelvin", "W/(m*K)", 0},
    {"Permittivity", "permittivity", "farad per meter", "F/m", 0},
    {"Permeability", "permeability", "henry per meter", "H/m", 0},
    {"Radiance", "radiance", "watt per square meter steradian", "W/(m2*sr)", 0},
    {"SpeedGain", "speed gain", "meter volt per second", "m*V/s", 3},
    {"EncoderResolution", "encoder resolution", "pitch per meter", "p/m", 3},
    {"ThresholdBeam", "threshold beam", "pitch meter second", "p*m*s", 4},
    {"Currency", "currency", "Swiss francs", "SFr.", 0},
};

struct AltUnitRow {
    const char* quantity;
    const char* name;
    std::string symbol;   // exact bytes
    double ratio;
    double offset;
};

const AltUnitRow s_altUnits[] = {
    {"ratio", "percent", "%", 100, 0},
    {"length", "millimeter", "mm", 1000, 0},
    {"length", "centimeter", "cm", 100, 0},
    {"length", "kilometer", "km", 0.001, 0},
    {"length", "inch", "inch", 39.37007874015748, 0},
    {"mass", "ton", "t", 0.001, 0},
    {"mass", "tons", "tons", 0.0011023114, 0},
    {"time", "minute", "min", 0.016666666666666666, 0},
    {"time", "hour", "h", 0.0002777777777777778, 0},
    {"temperature", "degree Celsius", std::string("\xB0") + "C", 1, -273.15},
    {"temperature", "degree Fahrenheit", std::string("\xB0") + "F", 1.8, -459.66999999999996},
    {"area", "square millimeter", "mm2", 1000000, 0},
    {"area", "square centimeter", "cm2", 10000, 0},
    {"area", "square inch", "inch2", 1550.0031000062002, 0},
    {"speed", "millimeter per second", "mm/s", 1000, 0},
    {"speed", "inch per second", "inch/s", 39.37007874015748, 0},
    {"speed", "meter per minute", "m/min", 60, 0},
    {"speed", "inch per minute", "inch/min", 2362.2047244094488, 0},
    {"acceleration", "millimeter per second squared", "mm/s2", 1000, 0},
    {"acceleration", "inch per second squared", "inch/s2", 39.37007874015748, 0},
    {"acceleration", "meter per minute squared", "m/min2", 3600, 0},
    {"acceleration", "inch per minute squared", "inch/min2", 141732.28346456692, 0},
    {"plane angle", "degree", "\xB0", 57.29577950560105, 0},
    {"frequency", "per second", "/s", 1, 0},
    {"force", "kilonewton", "kN", 0.001, 0},
    {"force", "ton force", "Ton", 0.00010193679918450561, 0},
    {"force", "tons force", "Tons", 0.00011236609582059124, 0},
    {"force", "meter kilogram per second squared", "m*kg/s2", 1, 0},
    {"force", "meter ton per second squared", "m*t/s2", 0.001, 0},
    {"pressure", "newton per square millimeter", "N/mm2", 0.000001, 0},
    {"pressure", "kilogram force per square millimeter", "Kg/mm2", 1.019367991845056e-07, 0},
    {"pressure", "kilogram per millimeter per second squared", "kg/(mm*s2)", 0.001, 0},
    {"pressure", "1000 PSI", "PSI*1000", 1.4499057561258516e-07, 0},
    {"energy", "newton meter", "N*m", 1, 0},
    {"energy", "square meter kilogram per second squared", "m2*kg/s2", 1, 0},
    {"power", "joule per second", "J/s", 1, 0},
    {"power", "square meter kilogram per second cubed", "m2*kg/s3", 1, 0},
    {"electric pot. diff.", "watt per ampere", "W/A", 1, 0},
    {"electric pot. diff.", "square meter kilogram per second cubed per ampere", "m2*kg/(s3*A)", 1, 0},
    {"linear force", "kilonewton per meter", "kN/m", 0.001, 0},
    {"linear force", "ton force per meter", "Ton/m", 0.00010193679918450561, 0},
    {"linear force", "tons force per foot", "Tons/foot", 3.42492534257737e-05, 0},
    {"speed gain", "millimeter volt per second", "mm*V/s", 1000, 0},
    {"speed gain", "centimeter volt per second", "cm*V/s", 100, 0},
    {"speed gain", "inch volt per second", "inch*V/s", 39.37007874015748, 0},
    {"encoder resolution", "pitch per millimeter", "p/mm", 0.001, 0},
    {"encoder resolution", "pitch per centimeter", "p/cm", 0.01, 0},
    {"encoder resolution", "pitch per inch", "p/inch", 0.0254, 0},
    {"threshold beam", "pitch per 400 meter second", "p/400*m*s", 400, 0},
    {"threshold beam", "pitch per 400 millimeter second", "p/400*mm*s", 400000, 0},
    {"threshold beam", "pitch per 400 centimeter second", "p/400*cm*s", 40000, 0},
    {"threshold beam", "pitch per 400 inch second", "p/400*inch*s", 15748.031496062993, 0},
};

std::string name(const Ref<IQuantity>& quantity) { return quantity ? quantity->getName().c_str() : "<none>"; }
std::string name(const Ref<IUnit>& unit) { return unit ? unit->getName().c_str() : "<none>"; }

Ref<LinScalarTransf> linearOf(const Ref<IUnit>& unit) { return refCast<LinScalarTransf>(unit->getTransform()); }

TEST(UnitPoolContents, QuantitiesInRegistrationOrderWithTheirStandardUnits)
{
    Ref<UnitPool> pool = UnitPool::instance();
    ASSERT_EQ(pool->quantities.size(), 50);
    int position = 0;
    for (IQuantity* quantity : pool->quantities) {
        const QuantityRow& row = s_quantities[position++];
        ASSERT_NE(quantity, nullptr);
        EXPECT_STREQ(quantity->getType()->name(), row.type);
        EXPECT_TRUE(quantity->getType()->isConcrete()) << row.type;
        EXPECT_EQ(name(Ref<IQuantity>(quantity)), row.name);
        Ref<StandardUnit> standard = quantity->getStandardUnit();
        ASSERT_TRUE(standard) << row.type;
        EXPECT_EQ(std::string(standard->getName().c_str()), row.unit);
        EXPECT_EQ(std::string(standard->getSymbol().c_str()), row.symbol);
        EXPECT_TRUE(refCast<ScalarIdentity>(standard->getTransform())) << row.type;
        EXPECT_EQ(quantity->getAlternativeUnits()->units.size(), row.alternatives) << row.type;
    }
}

TEST(UnitPoolContents, StandardUnitsThenTheAlternativeUnitTableInOrder)
{
    Ref<UnitPool> pool = UnitPool::instance();
    ASSERT_EQ(pool->units.size(), 102);
    for (int position = 1; position <= 50; ++position) {
        Ref<IUnit> unit = pool->units.at(position);
        EXPECT_EQ(unit.get(), static_cast<IUnit*>(pool->quantities.at(position)->getStandardUnit().get())) << position;
    }
    // Each row's unit is the next of its quantity's alternative units.
    std::map<std::string, int> nextOfQuantity;
    for (int row = 0; row < 52; ++row) {
        const AltUnitRow& expected = s_altUnits[row];
        Ref<IUnit> unit = pool->units.at(51 + row);
        ASSERT_TRUE(unit) << row;
        EXPECT_STREQ(unit->getType()->name(), "LinAltUnit");
        EXPECT_EQ(name(unit), expected.name);
        EXPECT_EQ(std::string(unit->getSymbol().c_str()), expected.symbol) << expected.name;
        Ref<LinScalarTransf> transform = linearOf(unit);
        ASSERT_TRUE(transform) << expected.name;
        EXPECT_EQ(transform->ratio.get(), expected.ratio) << expected.name;
        EXPECT_EQ(transform->offset.get(), expected.offset) << expected.name;
        Ref<IQuantity> quantity = pool->findQuantity(Str(expected.quantity));
        ASSERT_TRUE(quantity) << expected.quantity;
        int index = ++nextOfQuantity[expected.quantity];
        EXPECT_EQ(quantity->getAlternativeUnits()->units.at(index).get(), unit.get()) << expected.name;
    }
    EXPECT_EQ(name(pool->units.at(1)), "neutral");
    EXPECT_EQ(name(pool->units.at(102)), "pitch per 400 inch second");
}

TEST(UnitPoolContents, TableConstantsAreTheStatedDoubles)
{
    Ref<UnitPool> pool = UnitPool::instance();
    // The degree sign is one byte; Fahrenheit's offset lies one step above the double nearest -459.67.
    EXPECT_EQ(pool->findUnit(Str("degree Celsius"))->getSymbol().length(), 2);
    EXPECT_EQ(pool->findUnit(Str("degree"))->getSymbol().length(), 1);
    const double fahrenheit = linearOf(pool->findUnit(Str("degree Fahrenheit")))->offset.get();
    EXPECT_EQ(fahrenheit, 32 - 1.8 * 273.15);
    EXPECT_EQ(fahrenheit, std::nextafter(-459.67, 0.0));
    EXPECT_EQ(linearOf(pool->findUnit(Str("inch")))->ratio.get(), 1 / 0.0254);
    // Degrees come from pi to nine decimals, not from the full constant.
    EXPECT_NE(linearOf(pool->findUnit(Str("degree")))->ratio.get(), 180 / M_PI);
}

TEST(UnitPoolContents, ConversionsThroughTheStartUpUnits)
{
    Ref<UnitPool> pool = UnitPool::instance();
    struct Case {
        const char* unit;
        double standard;
        double inUnit;
    } cases[] = {
        {"kilometer", 1500, 1.5},
        {"degree Celsius", 0, -273.15},
        {"degree Celsius", 273.15, 0},
        {"degree Fahrenheit", 0, -459.66999999999996},
        {"inch", 1, 39.37007874015748},
        {"degree", 1, 57.29577950560105},
        {"minute", 60, 1},
        {"meter", 12.5, 12.5},
    };
    for (const Case& each : cases) {
        Ref<IScalarTransform> transform = pool->findUnit(Str(each.unit))->getTransform();
        double out = 0;
        transform->forward(each.standard, out);
        EXPECT_DOUBLE_EQ(out, each.inUnit) << each.unit;
        transform->backward(each.inUnit, out);
        EXPECT_NEAR(out, each.standard, 1e-12) << each.unit;
    }
    double celsius = 0;
    pool->findUnit(Str("degree Celsius"))->getTransform()->forward(300, celsius);
    EXPECT_NEAR(celsius, 26.85, 1e-12);
}

TEST(UnitPoolLookup, NamesMatchIgnoringAsciiCaseOnly)
{
    Ref<UnitPool> pool = UnitPool::instance();
    const std::pair<const char*, const char*> quantities[] = {
        {"length", "length"},           {"Length", "length"},       {"LENGTH", "length"},
        {" length", "<none>"},          {"len", "<none>"},          {"", "<none>"},
        {"TEMPERATURE", "temperature"}, {"ThermodynamicTemperature", "<none>"},
        {"Power", "power"},             {"PowerQuantity", "<none>"}, {"Electric Pot. Diff.", "electric pot. diff."},
    };
    for (const auto& [query, expected] : quantities)
        EXPECT_EQ(name(pool->findQuantity(Str(query))), expected) << query;
    EXPECT_STREQ(pool->findQuantity(Str("temperature"))->getType()->name(), "ThermodynamicTemperature");
    EXPECT_STREQ(pool->findQuantity(Str("power"))->getType()->name(), "PowerQuantity");

    const std::pair<const char*, const char*> units[] = {
        {"Kilometer", "kilometer"}, {"km", "<none>"},          {"KILOMETER ", "<none>"},
        {"SFr.", "<none>"},         {"swiss FRANCS", "Swiss francs"}, {"DEGREE celsius", "degree Celsius"},
        {"", "<none>"},
    };
    for (const auto& [query, expected] : units)
        EXPECT_EQ(name(pool->findUnit(Str(query))), expected) << query;
}

TEST(UnitPoolLookup, ASharedUnitNameFindsTheFirstInPoolOrder)
{
    Ref<UnitPool> pool = UnitPool::instance();
    Ref<IUnit> standard = pool->units.at(37);
    Ref<IUnit> alternative = pool->units.at(84);
    EXPECT_EQ(name(standard), "newton meter");
    EXPECT_EQ(name(alternative), "newton meter");
    EXPECT_EQ(std::string(alternative->getSymbol().c_str()), "N*m");
    EXPECT_EQ(pool->findUnit(Str("Newton Meter")).get(), standard.get());
    EXPECT_EQ(standard.get(), static_cast<IUnit*>(pool->findQuantity(Str("moment of force"))->getStandardUnit().get()));
    EXPECT_TRUE(refCast<ScalarIdentity>(pool->findUnit(Str("newton meter"))->getTransform()));
}

TEST(UnitPoolLookup, ChoicesAreFreshSequencesOfThePoolsOwnObjects)
{
    Ref<UnitPool> pool = UnitPool::instance();
    Ref<NamedSeq> first = pool->quantityChoices();
    Ref<NamedSeq> second = pool->quantityChoices();
    ASSERT_NE(first.get(), second.get());
    ASSERT_EQ(first->elts.size(), 50);
    for (int position = 1; position <= 50; ++position) {
        EXPECT_EQ(first->elts.at(position).get(), second->elts.at(position).get());
        EXPECT_EQ(first->elts.at(position).getSupplierObj(), pool->quantities.at(position).getSupplierObj());
    }
    Ref<NamedSeq> units = pool->unitChoices();
    ASSERT_EQ(units->elts.size(), 102);
    EXPECT_EQ(units->elts.at(84).getSupplierObj(), pool->units.at(84).getSupplierObj());
    // An exact-name search of the choices, as the property editor does.
    EXPECT_FALSE(units->find(Str("Kilometer")));
    EXPECT_EQ(units->find(Str("newton meter")).getSupplierObj(), pool->units.at(37).getSupplierObj());
}

// --- the pool's operations on a pool of the test's own -------------------------------------------

// A quantity of another class than Quantity.
class ForeignQuantity : public IQuantity {
    VN_OBJ(ForeignQuantity)
    Str getName() const override { return Str("foreign"); }
    Ref<StandardUnit> getStandardUnit() const override { return Ref<StandardUnit>(); }
    Ref<UnitSet> getAlternativeUnits() const override { return Ref<UnitSet>(); }
};

TEST(UnitPoolOperations, RegistrationAcceptsDuplicatesAndTheFirstStaysTheOneFound)
{
    Ref<UnitPool> pool = makeObj<UnitPool>();
    Ref<IQuantity> first = makeObj<Length>();
    Ref<IQuantity> second = makeObj<Length>();
    pool->addQuantity(first);
    pool->addQuantity(second);
    EXPECT_EQ(pool->quantities.size(), 2);
    EXPECT_EQ(pool->units.size(), 2);
    EXPECT_EQ(pool->findQuantity(Str("LENGTH")).get(), first.get());
    EXPECT_EQ(pool->findUnit(Str("meter")).get(), static_cast<IUnit*>(first->getStandardUnit().get()));
    // A quantity without a standard unit adds no unit; an empty one raises and adds nothing.
    pool->addQuantity(makeObj<ForeignQuantity>());
    EXPECT_EQ(pool->quantities.size(), 3);
    EXPECT_EQ(pool->units.size(), 2);
    EXPECT_THROW(pool->addQuantity(Ref<IQuantity>()), ConcreteUndefinedExcep);
    EXPECT_EQ(pool->quantities.size(), 3);
    // The process's pool is untouched.
    EXPECT_EQ(UnitPool::instance()->quantities.size(), 50);
}

TEST(UnitPoolOperations, UnitsOfNoQuantityAreRefused)
{
    Ref<UnitPool> pool = makeObj<UnitPool>();
    Ref<Length> length = makeObj<Length>();
    pool->addQuantity(Ref<IQuantity>(length.get()));

    pool->addAltUnit(Str("furlongs"), Str("furlong"), Str("fur"), 0.005, 0);
    pool->addAltUnit(Str(" length"), Str("furlong"), Str("fur"), 0.005, 0);
    EXPECT_EQ(pool->units.size(), 1);
    EXPECT_TRUE(length->alternativeUnits->units.isEmpty());

    Ref<ForeignQuantity> foreign = makeObj<ForeignQuantity>();
    pool->addQuantity(Ref<IQuantity>(foreign.get()));
    pool->addUnitToQuantity(Ref<IQuantity>(foreign.get()), makeObj<LinAltUnit>(Str("x"), Str("x"), 2, 0));
    pool->addAltUnit(Str("foreign"), Str("y"), Str("y"), 2, 0);
    EXPECT_EQ(pool->units.size(), 1);
    EXPECT_FALSE(pool->findUnit(Str("x")));

    // Found by display name in any case: appended to the quantity and to the pool.
    pool->addAltUnit(Str("LENGTH"), Str("furlong"), Str("fur"), 0.0, 0);
    ASSERT_EQ(pool->units.size(), 2);
    Ref<IUnit> furlong = pool->findUnit(Str("furlong"));
    EXPECT_EQ(length->alternativeUnits->units.at(1).get(), furlong.get());
    EXPECT_EQ(linearOf(furlong)->ratio.get(), 1e-20);
    // An empty unit goes nowhere; a Quantity with no unit set raises.
    pool->addUnitToQuantity(Ref<IQuantity>(length.get()), Ref<IUnit>());
    EXPECT_EQ(pool->units.size(), 2);
    length->alternativeUnits.release();
    EXPECT_THROW(pool->addUnitToQuantity(Ref<IQuantity>(length.get()), furlong), ConcreteUndefinedExcep);
}

TEST(UnitPoolOperations, NamesAreUpperCasedInAsciiOnly)
{
    Ref<UnitPool> pool = makeObj<UnitPool>();
    Ref<Length> length = makeObj<Length>();
    pool->addQuantity(Ref<IQuantity>(length.get()));
    pool->addUnitToQuantity(Ref<IQuantity>(length.get()), makeObj<LinAltUnit>(Str("\xE9tal"), Str("e"), 2, 0));
    EXPECT_TRUE(pool->findUnit(Str("\xE9TAL")));
    EXPECT_FALSE(pool->findUnit(Str("\xC9TAL")));
}

TEST(UnitPoolOperations, TextsOfQuantitiesAndUnits)
{
    Ref<UnitPool> pool = UnitPool::instance();
    EXPECT_EQ(quantityText(pool->findQuantity(Str("length"))), Str("length"));
    EXPECT_EQ(unitText(pool->findUnit(Str("kilometer")), true), Str("kilometer [km]"));
    EXPECT_EQ(unitText(pool->findUnit(Str("kilometer")), false), Str("kilometer"));
    EXPECT_EQ(unitText(pool->findUnit(Str("neutral")), true), Str("neutral []"));
    EXPECT_THROW(quantityText(Ref<IQuantity>()), ConcreteUndefinedExcep);
    EXPECT_THROW(unitText(Ref<IUnit>(), false), ConcreteUndefinedExcep);

    struct Case {
        const char* quantity;
        const char* names;
    } cases[] = {
        {"currency", "[Swiss francs]"},
        {"length", "[meter | millimeter | centimeter | kilometer | inch]"},
        {"temperature", "[kelvin | degree Celsius | degree Fahrenheit]"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(textSeqToText(unitNamesOf(pool->findQuantity(Str(each.quantity)))), Str(each.names));
    EXPECT_THROW(unitNamesOf(Ref<IQuantity>()), ConcreteUndefinedExcep);
    EXPECT_THROW(unitNamesOf(makeObj<ForeignQuantity>()), ConcreteUndefinedExcep);
}

// --- quantity classes, transforms and units ------------------------------------------------------

TEST(QuantityClasses, AnInstanceMadeByTypeNameIsNoPrototype)
{
    Ref<IQuantity> made = refCast<IQuantity>(createObjOfType("Length"));
    ASSERT_TRUE(made);
    EXPECT_EQ(name(made), "length");
    EXPECT_EQ(std::string(made->getStandardUnit()->getName().c_str()), "meter");
    EXPECT_TRUE(made->getAlternativeUnits()->units.isEmpty());
    EXPECT_NE(made.get(), UnitPool::instance()->findQuantity(Str("length")).get());
    EXPECT_EQ(UnitPool::instance()->quantities.indexOf(made.getSupplierObj()), -1);
    EXPECT_FALSE(createObjOfType("Quantity"));
    EXPECT_FALSE(createObjOfType("Unit"));
}

TEST(ScalarTransforms, RatioFloorAppliesToTheConstructorOnly)
{
    struct Case {
        double ratio;
        double stored;
    } cases[] = {{0.0, 1e-20}, {-2.0, 1e-20}, {1e-20, 1e-20}, {1e-21, 1e-20}, {0.5, 0.5}};
    for (const Case& each : cases) {
        Ref<LinScalarTransf> transform = makeObj<LinScalarTransf>(each.ratio, 5.0);
        EXPECT_EQ(transform->ratio.get(), each.stored) << each.ratio;
        EXPECT_EQ(transform->offset.get(), 5.0);
    }
    Ref<LinScalarTransf> zero = makeObj<LinScalarTransf>(0.0, 5.0);
    double out = 0;
    zero->forward(1.0, out);
    EXPECT_EQ(out, 5.0);
    zero->backward(5.0, out);
    EXPECT_EQ(out, 0.0);
    EXPECT_TRUE(std::isnan(makeObj<LinScalarTransf>(std::numeric_limits<double>::quiet_NaN(), 0.0)->ratio.get()));

    // Made by type name: ratio 1, offset 0; a ratio read as text is stored as read.
    Ref<LinScalarTransf> byName = refCast<LinScalarTransf>(createObjOfType("LinScalarTransf"));
    ASSERT_TRUE(byName);
    byName->forward(7.25, out);
    EXPECT_EQ(out, 7.25);
    byName->ratio.setFromText(Str("0"));
    EXPECT_EQ(byName->ratio.get(), 0.0);
    EXPECT_STREQ(byName->ratio.typeName().c_str(), "double");
}

TEST(ScalarTransforms, IdentityKeepsEveryBit)
{
    Ref<ScalarIdentity> identity = makeObj<ScalarIdentity>();
    const double values[] = {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::infinity(), -0.0, 1e-300};
    for (double value : values) {
        double forward = 1;
        double backward = 1;
        identity->forward(value, forward);
        identity->backward(value, backward);
        EXPECT_EQ(std::bit_cast<uint64_t>(forward), std::bit_cast<uint64_t>(value));
        EXPECT_EQ(std::bit_cast<uint64_t>(backward), std::bit_cast<uint64_t>(value));
    }
}

TEST(Units, EachUnitHasATransformOfItsOwn)
{
    Ref<StandardUnit> first = makeObj<StandardUnit>(Str("meter"), Str("m"));
    Ref<StandardUnit> second = makeObj<StandardUnit>(Str("meter"), Str("m"));
    ASSERT_TRUE(first->getTransform());
    EXPECT_NE(first->getTransform().get(), second->getTransform().get());

    Ref<StandardUnit> byName = refCast<StandardUnit>(createObjOfType("StandardUnit"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->getName(), Str(""));
    EXPECT_EQ(byName->getSymbol(), Str(""));
    EXPECT_FALSE(byName->getTransform());
    double out = 0;
    EXPECT_THROW(byName->getTransform()->forward(1.0, out), ConcreteUndefinedExcep);
    Ref<LinAltUnit> altByName = refCast<LinAltUnit>(createObjOfType("LinAltUnit"));
    ASSERT_TRUE(altByName);
    EXPECT_FALSE(altByName->getTransform());

    // Replacing a transform lets the old one go.
    WeakRef<IScalarTransform> old(first->getTransform());
    first->setTransform(makeObj<LinScalarTransf>(2.0, 0.0));
    EXPECT_FALSE(old);
    first->setTransform(Ref<IScalarTransform>());
    EXPECT_FALSE(first->getTransform());
}

TEST(Units, UnitSetListsWhatIsAddedInOrderDuplicatesIncluded)
{
    Ref<UnitSet> set = makeObj<UnitSet>();
    Ref<IUnit> unit = makeObj<LinAltUnit>(Str("inch"), Str("inch"), 39.37, 0);
    set->add(unit);
    set->add(unit);
    set->add(Ref<IUnit>());
    ASSERT_EQ(set->units.size(), 2);
    EXPECT_EQ(set->units.at(2).get(), unit.get());
}

// --- text object files ---------------------------------------------------------------------------

std::string saved(const Ref<Obj>& root)
{
    std::ostringstream out;
    saveObj(root, out);
    return out.str();
}

Ref<Obj> loaded(const std::string& text)
{
    std::istringstream in(text);
    return loadObj(in);
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(QuantityObjectFiles, UnitsAndQuantitiesReadBack)
{
    Ref<Obj> celsius = loaded(saved(Ref<Obj>(UnitPool::instance()->findUnit(Str("degree Celsius")).getSupplierObj())));
    Ref<LinAltUnit> unit = refCast<LinAltUnit>(celsius);
    ASSERT_TRUE(unit);
    EXPECT_EQ(std::string(unit->getSymbol().c_str()), std::string("\xB0") + "C");
    EXPECT_EQ(linearOf(Ref<IUnit>(unit.get()))->offset.get(), -273.15);

    Ref<IQuantity> length = refCast<IQuantity>(loaded(saved(Ref<Obj>(UnitPool::instance()->findQuantity(Str("length")).getSupplierObj()))));
    ASSERT_TRUE(length);
    EXPECT_EQ(textSeqToText(unitNamesOf(length)), Str("[meter | millimeter | centimeter | kilometer | inch]"));
    EXPECT_NE(length.get(), UnitPool::instance()->findQuantity(Str("length")).get());
}

TEST(QuantityObjectFiles, ObjectsOfTheWrongKindAreLoggedAndLeftOut)
{
    vn::testing::FatalLogCapture log;
    // The unit's transform link given a unit set: the link stays empty.
    const std::string unitText = saved(Ref<Obj>(makeObj<StandardUnit>(Str("meter"), Str("m")).get()));
    Ref<StandardUnit> unit = refCast<StandardUnit>(loaded(replaced(unitText, "ScalarIdentity", "UnitSet")));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->getName(), Str("meter"));
    EXPECT_FALSE(unit->getTransform());
    // A unit set given a transform as a unit: nothing is added.
    Ref<UnitSet> set = makeObj<UnitSet>();
    set->add(makeObj<LinAltUnit>(Str("inch"), Str("inch"), 39.37, 0));
    const std::string setText = saved(Ref<Obj>(set.get()));
    Ref<UnitSet> read = refCast<UnitSet>(loaded(replaced(setText, "    LinAltUnit#1\r\n", "    LinScalarTransf#1\r\n")));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->units.isEmpty());
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ref<>::setSupplierDownCast fail"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Links<>::addSupplier : imcompatible type"), lines.end());
}

} // namespace
