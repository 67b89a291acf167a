#include "components/widgets/sequences/SequenceWidgets.h"

#include "core/Exceptions.h"
#include "core/ValueText.h"

namespace vn {

// A token that reaches a display or editor before its window exists is shown (and an editor's
// window read back and sent) once the window is made.

Ref<TextSequence> boolSeqToTextSeq(const Ref<BooleanSequence>& sequence)
{
    if (!sequence)
        throwUndefined("boolSeqToTextSeq: no sequence");
    Ref<TextSequence> lines = makeObj<TextSequence>();
    for (int position = 1; position <= sequence->size(); ++position)
        lines->append(boolToText(sequence->valueAt(position)));
    return lines;
}

Ref<BooleanSequence> windowTextToBoolSeq(plat::WindowHandle window)
{
    Ref<TextSequence> lines = RichTextEditor::windowTextToSequence(window);
    Ref<BooleanSequence> values = makeObj<BooleanSequence>();
    for (int position = 1; position <= lines->size(); ++position) {
        const Str line = lines->textAt(position);
        if (!line.isEmpty())
            values->append(textToBool(line));
    }
    return values;
}

namespace {

Ref<BooleanSequence> boolSeqOf(const Ref<BooleanSeqToken>& token)
{
    Ref<BooleanSequence> sequence = token->value();
    if (!sequence)
        throwUndefined("Boolean sequence token without a sequence");
    return sequence;
}

Ref<TextSequence> textSeqOf(const Ref<TextSeqToken>& token)
{
    Ref<TextSequence> sequence = token->value();
    if (!sequence)
        throwUndefined("text sequence token without a sequence");
    return sequence;
}

} // namespace

// --- Boolean family ----------------------------------------------------------------------------

BoolSeqDisplay::BoolSeqDisplay() : MultiLineEditPro(true)
{
    declareInput<&BoolSeqDisplay::show>(val, "BooleanSeqToken");
}

void BoolSeqDisplay::show(Ref<BooleanSeqToken> token)
{
    showLines(boolSeqToTextSeq(boolSeqOf(token)));
}

BoolSeqConst::BoolSeqConst() { declareOutput(val, "BooleanSeqToken"); }

void BoolSeqConst::sendText() { val->emit(makeObj<BoolSeqTk>(windowTextToBoolSeq(editor->handle()))); }

void BoolSeqConst::emitLines()
{
    if (editor)
        sendText();
}

BoolSeqEdit::BoolSeqEdit() : MultiLineEditPro(false)
{
    declareInput<&BoolSeqEdit::onSetVal>(setVal, "BooleanSeqToken");
    declareOutput(val, "BooleanSeqToken");
}

void BoolSeqEdit::onSetVal(Ref<BooleanSeqToken> token)
{
    showLines(boolSeqToTextSeq(boolSeqOf(token)), [this] { sendEdited(); });
}

void BoolSeqEdit::sendEdited() { val->emit(makeObj<BoolSeqTk>(windowTextToBoolSeq(editor->handle()))); }

void BoolSeqEdit::textEdited()
{
    if (editor)
        sendEdited();
}

// --- text family -------------------------------------------------------------------------------

TextSeqDisplay::TextSeqDisplay() : MultiLineEditPro(true)
{
    declareInput<&TextSeqDisplay::show>(val, "TextSeqToken");
}

void TextSeqDisplay::show(Ref<TextSeqToken> token)
{
    showLines(textSeqOf(token));
}

TextSeqConst::TextSeqConst() { declareOutput(val, "TextSeqToken"); }

void TextSeqConst::sendText()
{
    val->emit(makeObj<TextSeqTk>(RichTextEditor::windowTextToSequence(editor->handle())));
}

void TextSeqConst::emitLines()
{
    if (editor)
        sendText();
}

TextSeqEdit::TextSeqEdit() : MultiLineEditPro(false)
{
    declareInput<&TextSeqEdit::onSetVal>(setVal, "TextSeqToken");
    declareOutput(val, "TextSeqToken");
}

void TextSeqEdit::onSetVal(Ref<TextSeqToken> token)
{
    showLines(textSeqOf(token), [this] { sendEdited(); });
}

void TextSeqEdit::sendEdited()
{
    val->emit(makeObj<TextSeqTk>(RichTextEditor::windowTextToSequence(editor->handle())));
}

void TextSeqEdit::textEdited()
{
    if (editor)
        sendEdited();
}

} // namespace vn
