#include "components/widgets/sequences/DicoWidgets.h"

#include "core/OutputPort.h"

namespace vn {

namespace {

Ref<TextSequence> linesOf(const Ref<DicoToken>& token)
{
    Ref<TextSequence> lines = makeObj<TextSequence>();
    token->appendLines(*lines);
    return lines;
}

// The window read back as a new dictionary, sent as a new token.
void sendWindow(RichTextEditor& editor, OutputPort& output)
{
    output.emit(Ref<Token>(dicoFromTextSeq(RichTextEditor::windowTextToSequence(editor.handle())).get()));
}

} // namespace

DicoDisplay::DicoDisplay() : MultiLineEditPro(true) { declareInput<&DicoDisplay::onVal>(val, "DicoToken"); }

void DicoDisplay::onVal(Ref<DicoToken> token) { showLines(linesOf(token)); }

DicoConst::DicoConst() { declareOutput(val, "DicoToken"); }

void DicoConst::emitLines()
{
    if (editor)
        sendWindow(*editor, *val);
}

DicoEdit::DicoEdit() : MultiLineEditPro(false)
{
    declareInput<&DicoEdit::onSetVal>(setVal, "DicoToken");
    declareOutput(val, "DicoToken");
}

void DicoEdit::onSetVal(Ref<DicoToken> token)
{
    showLines(linesOf(token), [this] { sendWindow(*editor, *val); });
}

void DicoEdit::textEdited()
{
    if (editor)
        sendWindow(*editor, *val);
}

} // namespace vn
