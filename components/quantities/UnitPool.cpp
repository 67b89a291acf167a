#include "components/quantities/UnitPool.h"

namespace vn {

Quantity::Quantity() { alternativeUnits = makeObj<UnitSet>(); }

Ref<UnitPool> UnitPool::instance()
{
    // Never released: the pool and everything it keeps live until the process ends.
    static Ref<UnitPool>* const s_pool = new Ref<UnitPool>(makeObj<UnitPool>());
    return *s_pool;
}

void UnitPool::addQuantity(const Ref<IQuantity>& quantity)
{
    quantities.append(quantity.supplierOrThrow());
    units.append(quantity->getStandardUnit().get());
}

void UnitPool::addAltUnit(const Str& quantityName, const Str& unitName, const Str& symbol, double ratio,
                          double offset)
{
    Ref<IQuantity> quantity = findQuantity(quantityName);
    if (!quantity)
        return;
    addUnitToQuantity(quantity, makeObj<LinAltUnit>(unitName, symbol, ratio, offset));
}

void UnitPool::addUnitToQuantity(const Ref<IQuantity>& quantity, const Ref<IUnit>& unit)
{
    Ref<Quantity> concrete = refCast<Quantity>(quantity);
    if (!concrete)
        return;
    concrete->addAltUnit(unit);
    units.append(unit);
}

namespace {

// The first element of the list whose upper-cased name equals the upper-cased text.
template <class T, class List>
Ref<T> findByName(const List& list, const Str& name)
{
    const Str wanted = toUpper(name);
    for (T* each : list)
        if (each && toUpper(each->getName()) == wanted)
            return Ref<T>(each);
    return Ref<T>();
}

template <class List>
Ref<NamedSeq> choicesOf(const List& list)
{
    Ref<NamedSeq> choices = makeObj<NamedSeq>();
    for (auto* each : list)
        if (each)
            choices->elts.append(static_cast<INamed*>(each));
    return choices;
}

} // namespace

Ref<IQuantity> UnitPool::findQuantity(const Str& name) const { return findByName<IQuantity>(quantities, name); }

Ref<IUnit> UnitPool::findUnit(const Str& name) const { return findByName<IUnit>(units, name); }

Ref<NamedSeq> UnitPool::quantityChoices() const { return choicesOf(quantities); }

Ref<NamedSeq> UnitPool::unitChoices() const { return choicesOf(units); }

QuantityRegistrar::QuantityRegistrar(Ref<IQuantity> prototype) { UnitPool::instance()->addQuantity(prototype); }

Str quantityText(const Ref<IQuantity>& quantity) { return quantity->getName(); }

Str unitText(const Ref<IUnit>& unit, bool withSymbol)
{
    Str text = unit->getName();
    if (withSymbol)
        text = text + Str(" [") + unit->getSymbol() + Str("]");
    return text;
}

Ref<TextSequence> unitNamesOf(const Ref<IQuantity>& quantity)
{
    Ref<TextSequence> names = makeObj<TextSequence>();
    names->append(quantity->getStandardUnit()->getName());
    for (IUnit* unit : quantity->getAlternativeUnits()->units)
        if (unit)
            names->append(unit->getName());
    return names;
}

} // namespace vn
