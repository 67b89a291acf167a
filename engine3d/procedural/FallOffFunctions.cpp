#include "engine3d/procedural/FallOffFunctions.h"

#include "core/Exceptions.h"

#include <cmath>
#include <strings.h>

namespace vn::e3d {

void Function::getName(Str& out) const
{
    if (namedObj)
        namedObj->getName(out);
    else
        out = Str("");
}

float RaisedCosineFct::value(float x) const { return float((std::cos(3.1415927L * x) + 1) * 0.5L); }

float GaussianFct::value(float x) const
{
    long double t = 2.628f * x;
    return float(std::exp(-(t * t)));
}

NamedFunction::NamedFunction(FallOffFct* function, const Str& name) : m_function(function), m_name(name)
{
    m_function->namedObj = this;
}

NamedFunction::~NamedFunction() = default;

void FallOffFunctions::populate()
{
    struct Row {
        const char* name;
        FallOffFct* (*make)();
    };
    static const Row rows[] = {
        {"Flat", [] { return static_cast<FallOffFct*>(new FlatFct()); }},
        {"Triangle", [] { return static_cast<FallOffFct*>(new TriangleFct()); }},
        {"Cosine", [] { return static_cast<FallOffFct*>(new RaisedCosineFct()); }},
        {"Gaussian", [] { return static_cast<FallOffFct*>(new GaussianFct()); }},
    };
    for (const Row& row : rows)
        functions.append(makeObj<NamedFunction>(row.make(), Str(row.name)));
    m_populated = true;
}

FallOffFct* FallOffFunctions::lookup(const char* name)
{
    if (!m_populated)
        populate();
    for (NamedFunction* entry : functions) {
        Str entryName;
        entry->getName(entryName);
        if (name && strcasecmp(entryName.c_str(), name) == 0)
            return entry->function();
    }
    Ref<NamedFunction> first = functions.first();
    return first.supplierOrThrow()->function();
}

} // namespace vn::e3d
