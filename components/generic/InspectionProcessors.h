// The generic inspection bases: a token's object graph in the text object file format, cut into
// lines (dumpObject). Whatever token reaches val is shown, of any kind.
//   Dumper  each token at event val -> a new text-sequence token of its lines on event lst
//   Spy     a read-only multi-line text window; each token at data val replaces the text by its
//           lines (shown once the window exists, when it comes before)
#pragma once

#include "core/StdProcessor.h"
#include "ui/MultiLineEditPro.h"

namespace vn {

class Dumper : public StdProcessor {
public:
    VN_EV_INPUT(val);
    VN_EV_OUTPUT(lst);

    void onVal(Ref<Token> token);

protected:
    explicit Dumper(const Ref<TypeRef>& tokenType);
};

class Spy : public MultiLineEditPro {
public:
    VN_DATA_INPUT(val);   // after hintId, look and style

    bool isEditableInDesign() override { return true; }
    // The user cannot edit a read-only window: nothing to do.
    void textEdited() override {}
    virtual void show(Ref<Token> token);

protected:
    explicit Spy(const Ref<TypeRef>& tokenType);
};

} // namespace vn
