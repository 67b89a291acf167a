#include "ui/StrEdit.h"

#include "platform/gui/controls/ControlMessages.h"
#include "platform/gui/Input.h"
#include "tokens/Sequences.h"

#include <cstring>

namespace vn {

bool showTextIfChanged(RichTextEditor& editor, const Str& text)
{
    if (std::strcmp(editor.getText().c_str(), text.c_str()) == 0)
        return false;
    editor.setText(text);
    return true;
}

void markViewModified(IProcessor& processor)
{
    if (Ref<IProView> view = processor.getView())
        view->setModified();
}

StrEdit::StrEdit(const char* setValType) : UIProcessor(true)
{
    declareInput<&StrEdit::onLook>(look, "WidgetLookToken");
    look->setAutoConnecting(true);
    declareInput<&StrEdit::onStyle>(style, "EditStyleToken");
    style->setAutoConnecting(true);
    if (setValType)
        declareInput<&StrEdit::onSetVal>(setVal, setValType);
}

StrEdit::~StrEdit() = default;

void StrEdit::createWidget(plat::WindowHandle host, const plat::Rect&)
{
    editor = std::make_unique<RichTextEditor>(host, Ref<IMultiLineEditEventHandler>(this), true, false, false, false);
}

void StrEdit::placeWidget(const plat::Rect& inner)
{
    if (editor)
        editor->moveTo(inner);
}

void StrEdit::refresh()
{
    UIProcessor::refresh();
    if (editor)
        editor->redraw();
}

bool StrEdit::setFocus()
{
    if (!editor)
        return false;
    plat::setFocus(editor->handle());
    editor->send(plat::em::setSelection, 0, -1);
    return true;
}

Ref<Obj> StrEdit::getProjectData()
{
    return Ref<Obj>(makeObj<TextElt>(editor ? editor->getText() : Str()).get());
}

void StrEdit::setProjectData(const Ref<Obj>& data)
{
    auto* element = dynamic_cast<TextElt*>(data.get());
    if (!element)
        return;
    const Str text = element->str.get();
    showOnWidget(&editor, [this, text] { editor->restoreText(text); });
    emitText(text);
}

void StrEdit::textEdited()
{
    emitText(editor ? editor->getText() : Str());
    markViewModified(*this);
}

void StrEdit::onLook(Ref<WidgetLookToken> token) { setLook(token->getLook()); }

void StrEdit::onStyle(Ref<EditStyleToken> token) { showEditStyle(token, editor); }

void StrEdit::onSetVal(Ref<Token> token)
{
    const Str text = tokenToText(token);
    showOnWidget(&editor, [this, text] { showTextIfChanged(*editor, text); });
}

} // namespace vn
