// Sizes: a width and a height (Dims, 16 bits each) shown as "640 x 480"; a text is read from
// its leading number run (the width) and the next one (the height, else the width again), each
// rounded half up and clamped to 0..10000 (core/ValueText.h). The display, editor and constant
// are the text-form widgets of the size kind, the two converters convert every token, and
// SizeMaker sends the kept width and height, each clamped to 0..10000, on every token.
#pragma once

#include "components/conversion/TextFormWidgets.h"

namespace vn {

class SizeDisplay : public TextFormDisplay<SizeForm> {
    VN_OBJ(SizeDisplay)
};

class SizeEdit : public TextFormEdit<SizeForm> {
    VN_OBJ(SizeEdit)
};

class SizeConstant : public TextFormConstant<SizeForm> {
    VN_OBJ(SizeConstant)
};

class SizeToText : public SizeToTextConvPro {
    VN_OBJ(SizeToText)
    Str convert(const Dims& value) override { return SizeForm::toText(value); }
};

class TextToSize : public TextToSizeConvPro {
    VN_OBJ(TextToSize)
    Dims convert(const Str& value) override { return SizeForm::fromText(value); }
};

class SizeMaker : public StdProcessor {
    VN_OBJ(SizeMaker)
    VN_DATA_INPUT(width);
    VN_DATA_INPUT(height);
    VN_DATA_OUTPUT(size);

    SizeMaker();
    void onWidth(Ref<IntegerToken> token);
    void onHeight(Ref<IntegerToken> token);

private:
    void send();

    int32_t m_width = 0;
    int32_t m_height = 0;
};

} // namespace vn
