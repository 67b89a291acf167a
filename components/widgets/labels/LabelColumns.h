// Label columns: a window onto a text sequence, nrOfRows equal rows from element firstRow on,
// interval pixels apart, each row greyed when the enabled sequence holds false for its element.
// A press on a row emits its element number on `selRow`, then, looked up again after that
// network ran, the row's caption on `select`; greyed rows report presses too.
//   LabelsColumn       the captions arrive as a text sequence (held, not copied).
//   IntlLabelsColumn   the captions are keys translated through a dictionary; a key the
//                      dictionary reports as missing makes no row.
#pragma once

#include "components/widgets/labels/LabelProcessors.h"
#include "tokens/SequenceTokens.h"

namespace vn {

class MultiLabels : public LabelProcessor {
    VN_ABSTRACT_OBJ(MultiLabels)
public:
    VN_DATA_INPUT(nrOfRows);
    VN_DATA_INPUT(firstRow);
    VN_DATA_INPUT(interval);
    VN_DATA_INPUT(enabled);
    VN_EV_OUTPUT(select);
    VN_EV_OUTPUT(selRow);

    void clicked(plat::Point point) override;
    // Null until the widget was made.
    MultiLabelsWind* labelsWind() const { return static_cast<MultiLabelsWind*>(window()); }

    // Clamped to 1..100.
    void onNrOfRows(Ref<IntegerToken> token);
    // 1 for anything below 1; no upper bound.
    void onFirstRow(Ref<IntegerToken> token);
    // Clamped to 0..1000.
    void onInterval(Ref<IntegerToken> token);
    void onEnabled(Ref<BooleanSeqToken> token);

protected:
    MultiLabels();
    std::unique_ptr<LabelWindowBase> makeWindow(plat::WindowHandle host, const plat::Rect& inner) override;
    // The window shows that very sequence.
    void setCaptions(const Ref<TextSequence>& captions);
};

class LabelsColumn : public MultiLabels {
    VN_OBJ(LabelsColumn)
    VN_DATA_INPUT(captions);

    LabelsColumn();
    void onCaptions(Ref<TextSeqToken> token);
};

class IntlLabelsColumn : public MultiLabels {
    VN_OBJ(IntlLabelsColumn)
    VN_DATA_INPUT(dico);
    VN_DATA_INPUT(captionsIds);
    VN_LINK(IDictionary, curDico);
    VN_LINK(TextSequence, curTextsKeys);

    IntlLabelsColumn();
    // Each token translates every key again, also when it brings what is held already.
    void onDico(Ref<DicoToken> token);
    void onCaptionsIds(Ref<TextSeqToken> token);

private:
    // A new sequence of the translations, once both a dictionary and keys are held.
    void translateKeys();
};

} // namespace vn
