// The quantity classes: one class per kind of physical quantity, each a Quantity that answers
// its display name and builds its own standard unit. The list below is the one table of the
// family, one row per class (class name, display name, standard unit's name and symbol), in
// the order in which the prototypes enter the unit pool at start-up. The display name, not the
// class name, is what the pool's lookups, the alternative-unit table and the tokens' choices
// use ("temperature" for ThermodynamicTemperature, "power" for PowerQuantity).
#pragma once

#include "components/quantities/UnitPool.h"

// VN_QUANTITY_CLASSES(ROW) calls ROW(Class, "name", "unit name", "symbol") once per class.
#define VN_QUANTITY_CLASSES(ROW)                                                                   \
    ROW(PureNumber, "pure number", "neutral", "")                                                  \
    ROW(RatioQuantity, "ratio", "neutral ratio", "")                                               \
    ROW(Length, "length", "meter", "m")                                                            \
    ROW(Mass, "mass", "kilogram", "kg")                                                            \
    ROW(Time, "time", "second", "s")                                                               \
    ROW(ElectricCurrent, "electric current", "ampere", "A")                                        \
    ROW(ThermodynamicTemperature, "temperature", "kelvin", "K")                                    \
    ROW(AmountOfSubstance, "amount of substance", "mole", "mol")                                   \
    ROW(LuminousIntensity, "luminous intensity", "candela", "cd")                                  \
    ROW(Area, "area", "square meter", "m2")                                                        \
    ROW(Volume, "volume", "cubic meter", "m3")                                                     \
    ROW(Speed, "speed", "meter per second", "m/s")                                                 \
    ROW(Acceleration, "acceleration", "meter per second squared", "m/s2")                          \
    ROW(MassDensity, "mass density", "kilogram per cubic meter", "kg/m3")                          \
    ROW(SpecificVolume, "specific volume", "cubic meter per kilogram", "m3/kg")                    \
    ROW(PlaneAngle, "plane angle", "radian", "rad")                                                \
    ROW(SolidAngle, "solid angle", "steradian", "sr")                                              \
    ROW(Frequency, "frequency", "hertz", "Hz")                                                     \
    ROW(Force, "force", "newton", "N")                                                             \
    ROW(Pressure, "pressure", "pascal", "Pa")                                                      \
    ROW(Energy, "energy", "joule", "J")                                                            \
    ROW(PowerQuantity, "power", "watt", "W")                                                       \
    ROW(ElectricCharge, "electric charge", "coulomb", "C")                                         \
    ROW(ElectricPotentialDifference, "electric pot. diff.", "volt", "V")                           \
    ROW(Capacitance, "capacitance", "farad", "F")                                                  \
    ROW(ElectricResistance, "electric resistance", "ohm", "Ohm")                                   \
    ROW(ElectricConductance, "electric conductance", "siemens", "S")                               \
    ROW(MagneticFlux, "magnetic flux", "weber", "Wb")                                              \
    ROW(MagneticFluxDensity, "magnetic flux density", "tesla", "T")                                \
    ROW(Inductance, "inductance", "henry", "H")                                                    \
    ROW(LuminousFlux, "luminous flux", "lumen", "lm")                                              \
    ROW(Illuminance, "illuminance", "lux", "lx")                                                   \
    ROW(RadionuclideActivity, "radionuclide activity", "bequerel", "Bq")                           \
    ROW(AbsorbedDose, "absorbed dose", "gray", "Gy")                                               \
    ROW(DoseEquivalent, "dose equivalent", "sievert", "Sv")                                        \
    ROW(DynamicViscosity, "dynamic viscosity", "pascal second", "Pa*s")                            \
    ROW(MomentOfForce, "moment of force", "newton meter", "N*m")                                   \
    ROW(LinearForce, "linear force", "newton per meter", "N/m")                                    \
    ROW(AngularVelocity, "angular velocity", "radian per second", "rad/s")                         \
    ROW(AngularAcceleration, "angular acceleration", "radian per second squared", "rad/s2")        \
    ROW(Irradiance, "irradiance", "watt per square meter", "W/m2")                                 \
    ROW(SpecificEnergy, "specific energy", "joule per kilogram", "J/kg")                           \
    ROW(ThermalConductivity, "thermal conductivity", "watt per meter kelvin", "W/(m*K)")           \
    ROW(Permittivity, "permittivity", "farad per meter", "F/m")                                    \
    ROW(Permeability, "permeability", "henry per meter", "H/m")                                    \
    ROW(Radiance, "radiance", "watt per square meter steradian", "W/(m2*sr)")                      \
    ROW(SpeedGain, "speed gain", "meter volt per second", "m*V/s")                                 \
    ROW(EncoderResolution, "encoder resolution", "pitch per meter", "p/m")                         \
    ROW(ThresholdBeam, "threshold beam", "pitch meter second", "p*m*s")                            \
    ROW(Currency, "currency", "Swiss francs", "SFr.")

namespace vn {

// Each class: its type record, a default constructor that builds the standard unit (also when
// made by type name: such an instance is not in the pool and has no alternative units), and
// its display name.
#define VN_DECLARE_QUANTITY_CLASS_(Class, displayName, unitName, unitSymbol)                      \
    class Class : public Quantity {                                                                \
        VN_OBJ(Class)                                                                              \
        Class() { setStandardUnit(makeObj<StandardUnit>(Str(unitName), Str(unitSymbol))); }        \
        Str getName() const override { return Str(displayName); }                                  \
    };
VN_QUANTITY_CLASSES(VN_DECLARE_QUANTITY_CLASS_)
#undef VN_DECLARE_QUANTITY_CLASS_

} // namespace vn
