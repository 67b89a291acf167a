// ObjInspector: looks inside the live object graph. It holds one current object (set by an
// object token, by a label text "<type> #<n>" naming the n-th live instance of a type, or by
// the IDE's "Inspect Object" command) and publishes its label, its atomic attributes with their
// values, its single references, its suppliers and its clients as texts. The outputs are
// recomputed at every idle step and sent only when they changed. Every inspector registers
// itself with the engine manager when made; the newest one is the one the IDE reaches.
//
// QuentaVisitor: the graph visitor that appends the label of each neighbour to a sequence.
#pragma once

#include "core/Collection.h"
#include "core/StdProcessor.h"
#include "core/Vandrel.h"
#include "tokens/BasicTokens.h"
#include "tokens/IdeTokens.h"
#include "tokens/Sequences.h"

namespace vn {

// "<type name> #<1-based position among the live instances of its type>"; "<Undef>" for none.
Str objectLabel(Obj* object);

class NeighborsVisitor : public GraphVisitor {};

class QuentaVisitor : public NeighborsVisitor {
public:
    explicit QuentaVisitor(const Ref<TextSequence>& sequence) : m_sequence(sequence) {}
    void visit(Obj* object) override { m_sequence->append(objectLabel(object)); }

private:
    Ref<TextSequence> m_sequence;
};

class ObjInspector : public StdProcessor, public IObjectInspector {
    VN_OBJ(ObjInspector)
    VN_EV_INPUT(setObj);
    VN_EV_INPUT(setObjName);
    VN_DATA_OUTPUT(curObjName);
    VN_DATA_OUTPUT(atoms);
    VN_DATA_OUTPUT(links);
    VN_DATA_OUTPUT(suppliers);
    VN_DATA_OUTPUT(clients);
    VN_LINK(Obj, curObj);
    VN_LINK(TextSequence, oldAtomsSeq);
    VN_LINK(TextSequence, oldLinksSeq);
    VN_LINK(TextSequence, oldSuppliersSeq);
    VN_LINK(TextSequence, oldClientsSeq);

    ObjInspector();

    // --- IObjectInspector ---
    Ref<Obj> getObject() override { return Ref<Obj>(curObj.get()); }
    // Inspects that object (none for an empty reference) and refreshes the outputs at once.
    void setObject(Ref<Obj> object) override;

    void onIdle(bool edited) override { refresh(); }
    bool pollsAtIdle() override { return true; }
    // Recomputes the five outputs and sends those that changed, in port order.
    void refresh();

    void onSetObj(Ref<ObjToken> token);
    // Selects the live instance a label names; anything else leaves everything as it was.
    void onSetObjName(Ref<TextToken> token);

private:
    void sendIfChanged(DataOutputPort* output, Link<TextSequence>& old, const Ref<TextSequence>& sequence);

    Str m_lastObjName;
};

} // namespace vn
