// Vandro: the component through which a network drives and reads the engine manager's
// process-wide settings (design, debug and background modes, double buffering, automatic
// magnification, the base path, the palette's current category and component). Inputs act at
// once on the manager; the reported settings follow the manager's change counter and are sent
// again from the idle step whenever it moved. The catalogues (token types, processor types,
// categories) are sent once by the constructor and kept by their data outputs. createCompo
// sends a control value (class id and size) for a new control of the current component.
//
// TypeSeqTk: a text sequence of the names of registered types, built from a type sequence.
#pragma once

#include "core/StdProcessor.h"
#include "core/TypeRegistry.h"
#include "tokens/BasicTokens.h"
#include "tokens/SequenceTokens.h"

namespace vn {

class TypeSeqTk : public TextSeqToken {
    VN_ABSTRACT_OBJ(TypeSeqTk)
    VN_LINK(TextSequence, textSeq);
    // The type names in registration order; an empty sequence raises ConcreteUndefinedExcep.
    explicit TypeSeqTk(const Ref<TypeSequence>& types);
    Ref<TextSequence> value() const override { return Ref<TextSequence>(textSeq.get()); }
};

class Vandro : public StdProcessor {
    VN_OBJ(Vandro)
    VN_EV_INPUT(setDebugMode);
    VN_EV_INPUT(setDesignMode);
    VN_EV_INPUT(setDrawBackground);
    VN_EV_INPUT(setDoubleBuffering);
    VN_EV_INPUT(setAutoMagnify);
    VN_EV_INPUT(setCurCategory);
    VN_EV_INPUT(setCurCompo);
    VN_EV_INPUT(createCompo);
    VN_EV_INPUT(setPath);
    VN_EV_INPUT(debug);
    VN_DATA_OUTPUT(designMode);
    VN_DATA_OUTPUT(drawBackground);
    VN_DATA_OUTPUT(tokenTypes);
    VN_DATA_OUTPUT(plugObjTypes);
    VN_DATA_OUTPUT(categories);
    VN_DATA_OUTPUT(curCat);
    VN_DATA_OUTPUT(curCompo);
    VN_DATA_OUTPUT(plugCompoCurCat);
    VN_EV_OUTPUT(newControl);
    VN_DATA_OUTPUT(stats);

    Vandro();

    // Sends the six reported settings when the manager's change counter moved.
    void onIdle(bool edited) override;
    bool pollsAtIdle() override { return true; }

    // The braced class id text under which the plugged-component control is registered.
    static const Str& controlClassIdText();

    void onSetDebugMode(Ref<BooleanToken> token);
    void onSetDesignMode(Ref<BooleanToken> token);
    void onSetDrawBackground(Ref<BooleanToken> token);
    void onSetDoubleBuffering(Ref<BooleanToken> token);
    void onSetAutoMagnify(Ref<BooleanToken> token);
    void onSetCurCategory(Ref<TextToken> token);
    void onSetCurCompo(Ref<TextToken> token);
    void onCreateCompo();
    void onSetPath(Ref<TextToken> token);
    void onDebug() {}

private:
    int32_t m_lastChangeCount = 0;
};

} // namespace vn
