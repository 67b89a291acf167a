// Quantities and the unit pool: how the quantity family fits together.
//
// A quantity (length, mass, pure number ...) is a kind of physical value with one standard unit
// and any number of alternative units (Units.h). Each kind is a class of its own
// (QuantityClasses.h) that answers its display name and builds its standard unit. The unit
// pool is the one registry of every quantity and unit of the library: while the library loads,
// one prototype of every quantity class is registered, in a fixed order, and then the
// alternative-unit table adds its units; afterwards the pool is only read, on the user-interface
// thread, without a lock. Tokens (QuantityTokens.h) carry the pool's quantities and units
// through networks; the converters and displays name, convert and show them.
//
// Ownership: the pool keeps its quantities; each quantity keeps its standard unit and its unit
// set, which keeps the alternative units. The pool's unit list only names them. Lookups by name
// ignore the case of ASCII letters and nothing else; the first entry of a name wins.
#pragma once

#include "components/quantities/Units.h"
#include "tokens/Sequences.h"

namespace vn {

class IQuantity : public INamed {
public:
    // Empty when the quantity has none.
    virtual Ref<StandardUnit> getStandardUnit() const = 0;
    virtual Ref<UnitSet> getAlternativeUnits() const = 0;
};

// The base of every quantity class: the standard unit and the set of alternative units.
class Quantity : public IQuantity {
public:
    VN_LINK(StandardUnit, standardUnit);
    VN_LINK(UnitSet, alternativeUnits);

    Ref<StandardUnit> getStandardUnit() const override { return Ref<StandardUnit>(standardUnit.get()); }
    Ref<UnitSet> getAlternativeUnits() const override { return Ref<UnitSet>(alternativeUnits.get()); }

    // Releases the previous standard unit when another one (or none) is given.
    void setStandardUnit(const Ref<StandardUnit>& unit) { standardUnit.setSupplier(unit.get()); }
    // Appends to the unit set; raises ConcreteUndefinedExcep when the quantity has none.
    void addAltUnit(const Ref<IUnit>& unit) { alternativeUnits->add(unit); }

protected:
    // No standard unit yet, an empty unit set.
    Quantity();
};

class UnitPool : public virtual Obj {
    VN_OBJ(UnitPool)
    VN_LINKS(IQuantity, quantities);
    VN_WEAK_LINKS(IUnit, units);

    // The process's pool, made empty on the first call and kept until the process ends. A pool
    // made by type name is another, empty object.
    static Ref<UnitPool> instance();

    // Appends the quantity, then its standard unit when it has one; an empty reference raises
    // ConcreteUndefinedExcep and appends nothing. Duplicates are accepted.
    void addQuantity(const Ref<IQuantity>& quantity);
    // A new linear alternative unit of the quantity of that name; nothing at all when no
    // quantity has the name.
    void addAltUnit(const Str& quantityName, const Str& unitName, const Str& symbol, double ratio, double offset);
    // Appends the unit to the quantity's alternative units and to the pool's units; nothing
    // when the quantity is not a Quantity.
    void addUnitToQuantity(const Ref<IQuantity>& quantity, const Ref<IUnit>& unit);

    // The first quantity (unit) in pool order whose name equals the text when both are
    // upper-cased ('a' to 'z' only); empty when none. Units are found by name, never by symbol.
    Ref<IQuantity> findQuantity(const Str& name) const;
    Ref<IUnit> findUnit(const Str& name) const;

    // A new sequence of the pool's own quantities (units), in pool order, at every call.
    Ref<NamedSeq> quantityChoices() const;
    Ref<NamedSeq> unitChoices() const;
};

// The static registration of one quantity class's prototype: adds it to the pool instance.
struct QuantityRegistrar {
    explicit QuantityRegistrar(Ref<IQuantity> prototype);
};

// The texts the quantity processors show. Each raises ConcreteUndefinedExcep for an empty
// argument.
Str quantityText(const Ref<IQuantity>& quantity);
// The name; withSymbol adds " [", the symbol and "]" ("kilometer [km]", "neutral []").
Str unitText(const Ref<IUnit>& unit, bool withSymbol);
// The names of the standard unit and then of the alternative units in their order; raises
// also when the quantity has no standard unit or no unit set.
Ref<TextSequence> unitNamesOf(const Ref<IQuantity>& quantity);

} // namespace vn
