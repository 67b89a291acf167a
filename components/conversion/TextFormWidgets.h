// The one-line text widgets of the colour, range and size kinds, over the text bases of the UI
// foundation (StrDisplay, StrEdit, StrConstant). A Form is a value kind of ConvPro.h with its
// text form both ways; the widgets add to their base only the value port and the conversion:
//   TextFormDisplay<Form>   data input `val`; shows toText of each value that arrives (once
//                           the window exists, when it comes before)
//   TextFormEdit<Form>      event input `setVal` shows a value's text; every edit of the text,
//                           and a restored text, sends fromText on the data output `val`
//   TextFormConstant<Form>  the same sending, on its data output `val`, with no input
// Texts are neither validated nor rewritten: every text gives a value by the kind's reader.
#pragma once

#include "components/conversion/ConvPro.h"
#include "core/ValueText.h"
#include "ui/StrConstant.h"
#include "ui/StrEdit.h"

namespace vn {

struct ColorForm : ColorKind {
    static Str toText(const Col24& value) { return col24ToText(value); }
    static Col24 fromText(const Str& text) { return textToCol24(text); }
};

struct RangeForm : RangeKind {
    static Str toText(const DRange& value) { return rangeToText(value); }
    static DRange fromText(const Str& text) { return textToRange(text); }
};

struct SizeForm : SizeKind {
    static Str toText(const Dims& value) { return dimsToText(value); }
    static Dims fromText(const Str& text) { return textToDims(text); }
};

template <class Form>
class TextFormDisplay : public StrDisplay {
public:
    VN_DATA_INPUT(val);

    void onVal(Ref<typename Form::TokenClass> token)
    {
        m_last = Form::read(*token);
        this->showText(Form::toText(m_last));
    }
    const typename Form::Value& last() const { return m_last; }

protected:
    TextFormDisplay() { declareInput<&TextFormDisplay::onVal>(val, Form::typeName); }

private:
    typename Form::Value m_last{};
};

template <class Form>
class TextFormEdit : public StrEdit {
public:
    VN_DATA_OUTPUT(val);

    // A token of another kind shows as the empty text.
    Str tokenToText(const Ref<Token>& token) override
    {
        auto* typed = dynamic_cast<typename Form::TokenClass*>(token.get());
        return typed ? Form::toText(Form::read(*typed)) : Str();
    }
    void emitText(const Str& text) override { val->emit(Form::make(Form::fromText(text))); }

protected:
    TextFormEdit() : StrEdit(Form::typeName) { declareOutput(val, Form::typeName); }
};

template <class Form>
class TextFormConstant : public StrConstant {
public:
    VN_DATA_OUTPUT(val);

    void emitText(const Str& text) override { val->emit(Form::make(Form::fromText(text))); }

protected:
    TextFormConstant() { declareOutput(val, Form::typeName); }
};

} // namespace vn
