// Ranges as texts: "[ min ; max ]" with "%g" numbers, read back from the first two number runs
// of any text, smaller first (core/ValueText.h). The display, editor and constant are the
// text-form widgets of the range kind; the two converters convert every token that arrives.
#pragma once

#include "components/conversion/TextFormWidgets.h"

namespace vn {

class RangeDisplay : public TextFormDisplay<RangeForm> {
    VN_OBJ(RangeDisplay)
};

class RangeEdit : public TextFormEdit<RangeForm> {
    VN_OBJ(RangeEdit)
};

class RangeConstant : public TextFormConstant<RangeForm> {
    VN_OBJ(RangeConstant)
};

class RangeToText : public RangeToTextConvPro {
    VN_OBJ(RangeToText)
    Str convert(const DRange& value) override { return RangeForm::toText(value); }
};

class TextToRange : public TextToRangeConvPro {
    VN_OBJ(TextToRange)
    DRange convert(const Str& value) override { return RangeForm::fromText(value); }
};

} // namespace vn
