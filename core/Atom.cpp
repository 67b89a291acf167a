#include "core/Atom.h"

#include "core/RealAttrText.h"
#include "core/ValueText.h"

namespace vn {

const char* AtomText<bool>::typeName() { return "bool"; }
Str AtomText<bool>::toText(const bool& value) { return boolToAttrText(value); }
bool AtomText<bool>::fromText(const Str& text) { return attrTextToBool(text); }

const char* AtomText<int32_t>::typeName() { return "Long"; }
Str AtomText<int32_t>::toText(const int32_t& value) { return intToText(value); }
int32_t AtomText<int32_t>::fromText(const Str& text) { return textToLong(text); }

const char* AtomText<float>::typeName() { return "REAL"; }
Str AtomText<float>::toText(const float& value) { return floatToAttrText(value); }
float AtomText<float>::fromText(const Str& text) { return static_cast<float>(textToReal(text)); }

const char* AtomText<double>::typeName() { return "double"; }
Str AtomText<double>::toText(const double& value) { return doubleToAttrText(value); }
double AtomText<double>::fromText(const Str& text) { return attrTextToDouble(text); }

const char* AtomText<Str>::typeName() { return "Str"; }
Str AtomText<Str>::toText(const Str& value) { return value; }
Str AtomText<Str>::fromText(const Str& text) { return text; }

const char* AtomText<Col24>::typeName() { return "Col24"; }
Str AtomText<Col24>::toText(const Col24& value) { return col24ToText(value); }
Col24 AtomText<Col24>::fromText(const Str& text) { return textToCol24(text); }

const char* AtomText<DRange>::typeName() { return "DRange"; }
Str AtomText<DRange>::toText(const DRange& value) { return rangeToAttrText(value); }
DRange AtomText<DRange>::fromText(const Str& text) { return textToRange(text); }

const char* AtomText<Vect3>::typeName() { return "Vect3"; }
Str AtomText<Vect3>::toText(const Vect3& value) { return vect3ToAttrText(value); }
Vect3 AtomText<Vect3>::fromText(const Str& text) { return attrTextToVect3(text); }

const char* AtomText<Dims>::typeName() { return "Dims"; }
Str AtomText<Dims>::toText(const Dims& value) { return dimsToAttrText(value); }
Dims AtomText<Dims>::fromText(const Str& text) { return attrTextToDims(text); }

} // namespace vn
