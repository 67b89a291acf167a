// Fall-off functions: a light's intensity factor over x in [0, 1], from 1 at x = 0 (except
// "Flat"). Four named functions ("Flat", "Triangle", "Cosine", "Gaussian") live in one
// registry object, FallOffFunctions, that the engine context holds; it is filled by its first
// lookup. A light source keeps the FallOffFct that lookup returned and writes its name back.
#pragma once

#include "core/Named.h"

#include <memory>

namespace vn::e3d {

class NamedFunction;

class Function {
public:
    virtual ~Function() = default;
    virtual float value(float x) const = 0;
    // The name of the named function that owns this function; "" when none.
    void getName(Str& out) const;

    NamedFunction* namedObj = nullptr;   // the owner, which outlives its function
};

class FallOffFct : public Function {};

class FlatFct : public FallOffFct {
public:
    float value(float) const override { return 1; }
};
class TriangleFct : public FallOffFct {
public:
    float value(float x) const override { return 1 - x; }
};
class RaisedCosineFct : public FallOffFct {
public:
    float value(float x) const override;
};
class GaussianFct : public FallOffFct {
public:
    float value(float x) const override;
};

class NamedFunction : public NamedObj {
    VN_ABSTRACT_OBJ(NamedFunction)
    // Owns the function and points it back at this named function.
    NamedFunction(FallOffFct* function, const Str& name);
    ~NamedFunction() override;
    void getName(Str& out) const override { out = m_name; }
    FallOffFct* function() const { return m_function.get(); }

private:
    std::unique_ptr<FallOffFct> m_function;
    Str m_name;
};

class FallOffFunctions : public virtual Obj {
    VN_OBJ(FallOffFunctions)
    VN_LINKS(NamedFunction, functions);

    // The function of that name, or the first ("Flat") for a name no function bears. Names are
    // compared ignoring ASCII case, since the universe file reader upper-cases its names.
    FallOffFct* lookup(const char* name);
    void populate();
    bool isPopulated() const { return m_populated; }

private:
    bool m_populated = false;
};

} // namespace vn::e3d
