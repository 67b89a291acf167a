// Atom<T>: a named atomic attribute holding a value of T with an initial value, written into
// text object files in T's text form. The kinds and their names:
//   bool "bool" (0/1)          int32_t "Long" (decimal)     float "REAL" (RealAttrText.h)
//   double "double" (12 digits) Str "Str" (unchanged)       Col24 "Col24" (r,g,b)
//   DRange "DRange" (min,max)  Vect3 "Vect3" (x,y,z)        Dims "Dims" (width,height)
// Declare one with VN_ATOM(Type, name, initial value), e.g. VN_ATOM(bool, minimized, false);
#pragma once

#include "core/Attribute.h"
#include "core/Col24.h"
#include "core/ValueTypes.h"

#include <cstdint>

namespace vn {

// Text form of each atomic kind: typeName, toText, fromText.
template <class T>
struct AtomText;

#define VN_ATOM_TEXT_(T)                     \
    template <>                              \
    struct AtomText<T> {                     \
        static const char* typeName();       \
        static Str toText(const T& value);   \
        static T fromText(const Str& text);  \
    }
VN_ATOM_TEXT_(bool);
VN_ATOM_TEXT_(int32_t);
VN_ATOM_TEXT_(float);
VN_ATOM_TEXT_(double);
VN_ATOM_TEXT_(Str);
VN_ATOM_TEXT_(Col24);
VN_ATOM_TEXT_(DRange);
VN_ATOM_TEXT_(Vect3);
VN_ATOM_TEXT_(Dims);
#undef VN_ATOM_TEXT_

template <class T>
class Atom : public AtomicAttribute {
public:
    explicit Atom(const T& initial = T()) : m_value(initial) {}

    const T& get() const { return m_value; }
    operator const T&() const { return m_value; }
    void set(const T& value) { m_value = value; }
    Atom& operator=(const T& value)
    {
        m_value = value;
        return *this;
    }

    Str typeName() const override { return Str(AtomText<T>::typeName()); }
    Str toText() const override { return AtomText<T>::toText(m_value); }
    void setFromText(const Str& text) override { m_value = AtomText<T>::fromText(text); }

private:
    T m_value;
};

} // namespace vn

// Declares an atomic attribute with its descriptor class C__<attr>.
#define VN_ATOM(Type, attr, ...)                                \
    struct C__##attr final : ::vn::Atom<Type> {                 \
        using ::vn::Atom<Type>::Atom;                           \
        using ::vn::Atom<Type>::operator=;                      \
        const char* name() const override { return #attr; }     \
    };                                                          \
    C__##attr attr { __VA_ARGS__ }
