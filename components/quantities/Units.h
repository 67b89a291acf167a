// Units of measurement and their scalar transforms. A unit is a named object with a symbol and
// a transform of its own that relates a value in the unit to the same value in the standard
// unit of its quantity: forward (standard unit -> this unit) and backward. A standard unit
// uses the identity; an alternative unit a linear transform, value in the unit = ratio x value
// in the standard unit + offset. A unit knows nothing of its quantity (UnitPool.h); a UnitSet
// holds a quantity's alternative units in the order they were added.
#pragma once

#include "core/Atom.h"
#include "core/Links.h"
#include "core/Named.h"

namespace vn {

class IScalarTransform : public virtual Obj {
public:
    // A value in the standard unit into the value in the transform's unit.
    virtual void forward(const double& in, double& out) const = 0;
    // A value in the transform's unit into the value in the standard unit.
    virtual void backward(const double& in, double& out) const = 0;
};

class ScalarIdentity : public IScalarTransform {
    VN_OBJ(ScalarIdentity)
    ScalarIdentity() = default;
    void forward(const double& in, double& out) const override { out = in; }
    void backward(const double& in, double& out) const override { out = in; }
};

class LinScalarTransf : public IScalarTransform {
    VN_OBJ(LinScalarTransf)
    VN_ATOM(double, ratio, 1.0);
    VN_ATOM(double, offset, 0.0);

    LinScalarTransf() = default;
    // Ratios below 1e-20 (zero and negatives included) become 1e-20, so that backward never
    // divides by zero; NaN stays NaN. A ratio read from a text object file is stored as read.
    LinScalarTransf(double ratio, double offset);

    void forward(const double& in, double& out) const override { out = ratio.get() * in + offset.get(); }
    void backward(const double& in, double& out) const override { out = (in - offset.get()) / ratio.get(); }
};

class IUnit : public INamed {
public:
    virtual Str getSymbol() const = 0;
    // Empty when the unit has no transform (one made by type name and never given one).
    virtual Ref<IScalarTransform> getTransform() const = 0;
};

// The stored part of every unit: name, symbol and its own transform, kept by the link.
class Unit : public IUnit {
public:
    VN_ATOM(Str, name);
    VN_ATOM(Str, symb);
    VN_LINK(IScalarTransform, transform);

    Str getName() const override { return name.get(); }
    Str getSymbol() const override { return symb.get(); }
    Ref<IScalarTransform> getTransform() const override { return Ref<IScalarTransform>(transform.get()); }
    // Releases the previous transform when another one (or none) is given.
    void setTransform(const Ref<IScalarTransform>& newTransform) { transform.setSupplier(newTransform.get()); }

protected:
    Unit() = default;
    Unit(const Str& unitName, const Str& symbol) : name(unitName), symb(symbol) {}
};

class StandardUnit : public Unit {
    VN_OBJ(StandardUnit)
    // Made by type name: empty texts, no transform.
    StandardUnit() = default;
    // With an identity transform of its own.
    StandardUnit(const Str& unitName, const Str& symbol);
};

class AltUnit : public Unit {
protected:
    using Unit::Unit;
};

class LinAltUnit : public AltUnit {
    VN_OBJ(LinAltUnit)
    LinAltUnit() = default;
    // With a linear transform of its own (the ratio floor of LinScalarTransf applies).
    LinAltUnit(const Str& unitName, const Str& symbol, double ratio, double offset);
};

class UnitSet : public virtual Obj {
    VN_OBJ(UnitSet)
    VN_LINKS(IUnit, units);

    // Appends the unit at the end, also when it is there already; an empty one adds nothing.
    void add(const Ref<IUnit>& unit) { units.append(unit); }
};

} // namespace vn
