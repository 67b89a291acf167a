// Quantity and unit tokens: a quantity token refers to one quantity of the unit pool, a unit
// token to one unit. Each kind has the port type (abstract), a carrier that keeps the value in
// its link, and a variable form, the kind's default token, that is an enumerated property over
// the pool's quantities or units, listed sorted by the editors:
//   QuantityToken  getQuantity()  QuantityTk (quantity)  QuantityVarTk ("pure number")
//   UnitToken      getUnit()      UnitTk (unit)          UnitVarTk ("neutral")
// The carriers have no text form of their own.
#pragma once

#include "components/quantities/UnitPool.h"
#include "core/Token.h"
#include "tokens/EnumProperty.h"

namespace vn {

class QuantityToken : public Token {
    VN_ABSTRACT_OBJ(QuantityToken)
    // Empty when the token carries none.
    virtual Ref<IQuantity> getQuantity() const = 0;
};

class UnitToken : public Token {
    VN_ABSTRACT_OBJ(UnitToken)
    virtual Ref<IUnit> getUnit() const = 0;
};

class QuantityTk : public QuantityToken {
    VN_OBJ(QuantityTk)
    VN_LINK(IQuantity, quantity);
    QuantityTk() = default;
    explicit QuantityTk(const Ref<IQuantity>& value) { quantity = value; }
    Ref<IQuantity> getQuantity() const override { return Ref<IQuantity>(quantity.get()); }
};

class UnitTk : public UnitToken {
    VN_OBJ(UnitTk)
    VN_LINK(IUnit, unit);
    UnitTk() = default;
    explicit UnitTk(const Ref<IUnit>& value) { unit = value; }
    Ref<IUnit> getUnit() const override { return Ref<IUnit>(unit.get()); }
};

// What the two kinds differ in, for the tokens and the processors that share their code.
struct QuantityKind {
    using Value = IQuantity;
    using TokenClass = QuantityToken;
    using Carrier = QuantityTk;
    static constexpr const char* tokenTypeName = "QuantityToken";
    static constexpr const char* defaultName = "pure number";
    static Ref<IQuantity> valueOf(const QuantityToken& token) { return token.getQuantity(); }
    static Ref<NamedSeq> choices(const UnitPool& pool) { return pool.quantityChoices(); }
    static Ref<IQuantity> find(const UnitPool& pool, const Str& name) { return pool.findQuantity(name); }
    // The texts of the converters and of the displays.
    static Str nameText(const Ref<IQuantity>& quantity) { return quantityText(quantity); }
    static Str shownText(const Ref<IQuantity>& quantity) { return quantityText(quantity); }
};

struct UnitKind {
    using Value = IUnit;
    using TokenClass = UnitToken;
    using Carrier = UnitTk;
    static constexpr const char* tokenTypeName = "UnitToken";
    static constexpr const char* defaultName = "neutral";
    static Ref<IUnit> valueOf(const UnitToken& token) { return token.getUnit(); }
    static Ref<NamedSeq> choices(const UnitPool& pool) { return pool.unitChoices(); }
    static Ref<IUnit> find(const UnitPool& pool, const Str& name) { return pool.findUnit(name); }
    static Str nameText(const Ref<IUnit>& unit) { return unitText(unit, false); }
    static Str shownText(const Ref<IUnit>& unit) { return unitText(unit, true); }
};

// The enumerated-property part of a variable form over the pool's values of Kind, whose
// current choice is the carrier's link.
template <class Kind>
class PoolChoiceProperty : public IEnumProperty {
public:
    using Value = typename Kind::Value;

    Ref<NamedSeq> getChoices() override { return Kind::choices(*UnitPool::instance()); }
    Ref<INamed> getCurrent() override { return Ref<INamed>(static_cast<INamed*>(currentLink().get())); }
    // A value of the kind other than the current one replaces it; anything else is ignored.
    void setCurrent(Ref<INamed> choice) override
    {
        if (Value* value = dynamic_cast<Value*>(choice.get()))
            currentLink().setSupplier(value);
    }
    bool isSorted() const override { return true; }

protected:
    // The element of the pool's choices named exactly Kind::defaultName; empty when none.
    static Ref<Value> defaultChoice() { return refCast<Value>(Kind::choices(*UnitPool::instance())->find(Str(Kind::defaultName))); }

private:
    virtual Link<Value>& currentLink() = 0;
};

class QuantityVarTk : public QuantityTk, public PoolChoiceProperty<QuantityKind> {
    VN_OBJ(QuantityVarTk)
    QuantityVarTk() : QuantityTk(defaultChoice()) {}

private:
    Link<IQuantity>& currentLink() override { return quantity; }
};

class UnitVarTk : public UnitTk, public PoolChoiceProperty<UnitKind> {
    VN_OBJ(UnitVarTk)
    UnitVarTk() : UnitTk(defaultChoice()) {}

private:
    Link<IUnit>& currentLink() override { return unit; }
};

} // namespace vn
