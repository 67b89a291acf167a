#include "components/widgets/labels/LabelColumns.h"

#include <algorithm>

namespace vn {

namespace {
constexpr char captionsKind = 0;   // what showOnWidget keeps: the captions
} // namespace

// ---- MultiLabels -------------------------------------------------------------------------------

MultiLabels::MultiLabels() : LabelProcessor(Inputs::HintLookAndStyle)
{
    declareInput<&MultiLabels::onNrOfRows>(nrOfRows, "IntegerToken");
    nrOfRows->setDefaultToken(makeObj<IntVarTk>(10));
    declareInput<&MultiLabels::onFirstRow>(firstRow, "IntegerToken");
    firstRow->setDefaultToken(makeObj<IntVarTk>(1));
    declareInput<&MultiLabels::onInterval>(interval, "IntegerToken");
    declareInput<&MultiLabels::onEnabled>(enabled, "BooleanSeqToken");
    declareOutput(select, "TextToken");
    declareOutput(selRow, "IntegerToken");
}

std::unique_ptr<LabelWindowBase> MultiLabels::makeWindow(plat::WindowHandle host, const plat::Rect& inner)
{
    return std::make_unique<MultiLabelsWind>(host, Ref<IClickable>(this), inner);
}

void MultiLabels::setCaptions(const Ref<TextSequence>& captions)
{
    showOnWidget(&captionsKind, [this, captions] { labelsWind()->setCaptions(captions); });
}

void MultiLabels::onNrOfRows(Ref<IntegerToken> token)
{
    const int32_t rows = std::clamp(token->value(), 1, 100);
    showOnWidget(&nrOfRows, [this, rows] { labelsWind()->setNrOfRows(rows); });
}

void MultiLabels::onFirstRow(Ref<IntegerToken> token)
{
    const int32_t row = std::max(token->value(), 1);
    showOnWidget(&firstRow, [this, row] { labelsWind()->setFirstRow(row); });
}

void MultiLabels::onInterval(Ref<IntegerToken> token)
{
    const int32_t pixels = std::clamp(token->value(), 0, 1000);
    showOnWidget(&interval, [this, pixels] { labelsWind()->setInterval(pixels); });
}

void MultiLabels::onEnabled(Ref<BooleanSeqToken> token)
{
    Ref<BooleanSequence> states = token->value();
    showOnWidget(&enabled, [this, states] { labelsWind()->setEnabled(states); });
}

void MultiLabels::clicked(plat::Point point)
{
    int32_t row = 0;
    if (!labelsWind() || !labelsWind()->rowAt(point, row))
        return;
    selRow->emit(Ref<Token>(makeObj<IntTk>(row).get()));
    // The network of selRow may have changed the captions or the first row, or dropped the
    // window: the row and its text are looked up again.
    if (!labelsWind() || !labelsWind()->rowAt(point, row))
        return;
    Ref<TextSequence> captions = labelsWind()->captions();
    select->emit(Ref<Token>(makeObj<TextTk>(captions ? captions->textAt(row) : Str()).get()));
}

// ---- LabelsColumn ------------------------------------------------------------------------------

LabelsColumn::LabelsColumn() { declareInput<&LabelsColumn::onCaptions>(captions, "TextSeqToken"); }

void LabelsColumn::onCaptions(Ref<TextSeqToken> token) { setCaptions(token->value()); }

// ---- IntlLabelsColumn --------------------------------------------------------------------------

IntlLabelsColumn::IntlLabelsColumn()
{
    declareInput<&IntlLabelsColumn::onDico>(dico, "DicoToken");
    dico->setAutoConnecting(true);
    declareInput<&IntlLabelsColumn::onCaptionsIds>(captionsIds, "TextSeqToken");
}

void IntlLabelsColumn::onDico(Ref<DicoToken> token)
{
    if (static_cast<IDictionary*>(token.get()) != curDico.get())
        curDico = Ref<IDictionary>(token.get());
    translateKeys();
}

void IntlLabelsColumn::onCaptionsIds(Ref<TextSeqToken> token)
{
    Ref<TextSequence> keys = token->value();
    if (keys.get() != curTextsKeys.get())
        curTextsKeys = keys;
    translateKeys();
}

void IntlLabelsColumn::translateKeys()
{
    IDictionary* dictionary = curDico.get();
    TextSequence* keys = curTextsKeys.get();
    if (!dictionary || !keys)
        return;
    Ref<TextSequence> translated = makeObj<TextSequence>();
    for (TextElt* key : keys->elts) {
        Str text;
        if (dictionary->translate(key->str.get(), text))
            translated->append(text);
    }
    setCaptions(translated);
}

} // namespace vn
