#include "components/widgets/displays/BasicDisplays.h"

#include "core/ValueText.h"

namespace vn {

namespace {

// Values arrive only after the view made the window; a display without one keeps the value.
void show(RichTextEditor* editor, const Str& text)
{
    if (editor)
        editor->setText(text);
}

} // namespace

BooleanDisplay::BooleanDisplay() { declareInput<&BooleanDisplay::onVal>(val, "BooleanToken"); }

void BooleanDisplay::onVal(Ref<BooleanToken> token)
{
    value = token->value();
    show(editor.get(), boolToText(value));
}

IntegerDisplay::IntegerDisplay() { declareInput<&IntegerDisplay::onVal>(val, "IntegerToken"); }

void IntegerDisplay::onVal(Ref<IntegerToken> token)
{
    value = token->value();
    show(editor.get(), intToText(value.get()));
}

HexaDisplay::HexaDisplay() { declareInput<&HexaDisplay::onVal>(val, "IntegerToken"); }

void HexaDisplay::onVal(Ref<IntegerToken> token)
{
    value = token->value();
    show(editor.get(), intToHexText(value.get()));
}

RealDisplay::RealDisplay() { declareInput<&RealDisplay::onVal>(val, "RealToken"); }

void RealDisplay::onVal(Ref<RealToken> token)
{
    value = token->value();
    show(editor.get(), floatToText(value.get()));
}

TextDisplay::TextDisplay() { declareInput<&TextDisplay::onVal>(val, "TextToken"); }

void TextDisplay::onVal(Ref<TextToken> token)
{
    curStr = token->value();
    show(editor.get(), curStr.get());
}

} // namespace vn
