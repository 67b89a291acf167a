#include "engine3d/procedural/Parameterizers.h"

#include <cmath>

namespace vn::e3d {

namespace {

template <class Formula>
class KindOf : public Parameterizer {
public:
    KindOf(const char* kindName, Formula formula, bool null) : m_formula(formula), m_null(null) { setName(kindName); }
    bool isNull() const override { return m_null; }
    void evaluate(const float* xs, const float* ys, const float* zs, int count, float* out) const override
    {
        for (int i = 0; i < (count + 3) / 4 * 4; ++i)
            out[i] = m_formula(xs[i], ys[i], zs[i]);
    }

private:
    Formula m_formula;
    bool m_null;
};

template <class Formula>
Parameterizer* kind(const char* name, Formula formula, bool null = false)
{
    return new KindOf<Formula>(name, formula, null);
}

NodeList& registry()
{
    static NodeList* const s_list = [] {
        auto* list = new NodeList();   // shared for the life of the process
        list->append(kind("ParaX", [](float x, float, float) { return x; }));
        list->append(kind("ParaY", [](float, float y, float) { return y; }));
        list->append(kind("ParaZ", [](float, float, float z) { return z; }));
        list->append(kind("PerpX", [](float, float y, float z) { return std::sqrt(y * y + z * z); }));
        list->append(kind("PerpY", [](float x, float, float z) { return std::sqrt(x * x + z * z); }));
        list->append(kind("PerpZ", [](float x, float y, float) { return std::sqrt(x * x + y * y); }));
        list->append(kind("FromOrg", [](float x, float y, float z) { return std::sqrt(x * x + y * y + z * z); }));
        list->append(kind("None", [](float, float, float) { return 0.0f; }, true));
        return list;
    }();
    return *s_list;
}

} // namespace

const NodeList& parameterizers() { return registry(); }

Parameterizer* findParameterizer(const char* name)
{
    NodeList& list = registry();
    Node* found = list.findByName(name, false);
    return static_cast<Parameterizer*>(found ? found : list.first());
}

} // namespace vn::e3d
