#include "components/widgets/displays/BasicEditors.h"

#include "core/ValueText.h"

namespace vn {

// A token of another kind shows as the empty text.

BooleanEdit::BooleanEdit() : StrEdit("BooleanToken") { declareOutput(val, "BooleanToken"); }

Str BooleanEdit::tokenToText(const Ref<Token>& token)
{
    auto* typed = dynamic_cast<BooleanToken*>(token.get());
    return typed ? boolToText(typed->value()) : Str();
}

void BooleanEdit::emitText(const Str& text) { val->emit(makeObj<BoolTk>(textToBool(text))); }

IntegerEdit::IntegerEdit() : StrEdit("IntegerToken") { declareOutput(val, "IntegerToken"); }

Str IntegerEdit::tokenToText(const Ref<Token>& token)
{
    auto* typed = dynamic_cast<IntegerToken*>(token.get());
    return typed ? intToText(typed->value()) : Str();
}

void IntegerEdit::emitText(const Str& text) { val->emit(makeObj<IntTk>(textToLong(text))); }

HexaEdit::HexaEdit() : StrEdit("IntegerToken") { declareOutput(val, "IntegerToken"); }

Str HexaEdit::tokenToText(const Ref<Token>& token)
{
    auto* typed = dynamic_cast<IntegerToken*>(token.get());
    return typed ? intToHexText(typed->value()) : Str();
}

void HexaEdit::emitText(const Str& text) { val->emit(makeObj<IntTk>(hexTextToInt(text))); }

RealEdit::RealEdit() : StrEdit("RealToken") { declareOutput(val, "RealToken"); }

Str RealEdit::tokenToText(const Ref<Token>& token)
{
    auto* typed = dynamic_cast<RealToken*>(token.get());
    return typed ? floatToText(typed->value()) : Str();
}

void RealEdit::emitText(const Str& text) { val->emit(makeObj<RealTk>(static_cast<float>(textToReal(text)))); }

TextEdit::TextEdit() : StrEdit("TextToken") { declareOutput(val, "TextToken"); }

Str TextEdit::tokenToText(const Ref<Token>& token)
{
    auto* typed = dynamic_cast<TextToken*>(token.get());
    return typed ? typed->value() : Str();
}

void TextEdit::emitText(const Str& text) { val->emit(makeObj<TextTk>(text)); }

} // namespace vn
