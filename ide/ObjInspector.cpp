#include "ide/ObjInspector.h"

#include "core/Attribute.h"
#include "core/Exceptions.h"
#include "core/ValueText.h"
#include "tokens/SequenceTokens.h"

#include <string>

namespace vn {

namespace {

template <class Visit>
void forEachAttributeIn(DRNode& ring, Visit visit)
{
    for (DRNode* node = ring.next(); node != &ring; node = node->next())
        visit(Attribute::fromRingNode(node));
}

Str attributePrefix(Attribute* attribute)
{
    return Str("[") + attribute->typeName() + Str("] ") + Str(attribute->name()) + Str("\t");
}

} // namespace

Str objectLabel(Obj* object)
{
    if (!object)
        return Str("<Undef>");
    Type* type = object->getType();
    return Str(type->name()) + Str(" #") + Str(std::to_string(type->indexOfInstance(object)).c_str());
}

ObjInspector::ObjInspector()
{
    declareInput<&ObjInspector::onSetObj>(setObj, "ObjToken");
    declareInput<&ObjInspector::onSetObjName>(setObjName, "TextToken");
    declareOutput(curObjName, "TextToken");
    declareOutput(atoms, "TextSeqToken");
    declareOutput(links, "TextSeqToken");
    declareOutput(suppliers, "TextSeqToken");
    declareOutput(clients, "TextSeqToken");
    getVandrel()->setObjectInspector(Ref<IObjectInspector>(this));
    refresh();
}

void ObjInspector::setObject(Ref<Obj> object)
{
    if (object.get() != curObj.get())
        curObj = object;
    refresh();
}

void ObjInspector::onSetObj(Ref<ObjToken> token)
{
    if (!token)
        throw ConcreteUndefinedExcep("ObjInspector: no object token");
    setObject(token->getValue());
}

void ObjInspector::onSetObjName(Ref<TextToken> token)
{
    if (!token)
        throw ConcreteUndefinedExcep("ObjInspector: no text token");
    Str rest = token->value();
    const Str typeName = rest.split(' ');
    rest.split('#');
    Type* type = findType(typeName.c_str());
    if (!type)
        return;
    Obj* instance = type->instanceAt(textToLong(rest));
    if (!instance)
        return;
    setObject(Ref<Obj>(instance));
}

void ObjInspector::refresh()
{
    Ref<Obj> object(curObj.get());

    const Str name = objectLabel(object.get());
    if (name != m_lastObjName) {
        m_lastObjName = name;
        curObjName->emit(makeObj<TextTk>(name));
    }

    Ref<TextSequence> atomLines = makeObj<TextSequence>();
    if (object)
        forEachAttributeIn(object->atomicAttributes(), [&](Attribute* attribute) {
            atomLines->append(attributePrefix(attribute) + static_cast<AtomicAttribute*>(attribute)->toText());
        });
    sendIfChanged(atoms.get(), oldAtomsSeq, atomLines);

    Ref<TextSequence> linkLines = makeObj<TextSequence>();
    if (object)
        forEachAttributeIn(object->referencedAttributes(), [&](Attribute* attribute) {
            if (SingleRefAttrib* single = static_cast<ReferencedAttribute*>(attribute)->asSingle())
                linkLines->append(attributePrefix(attribute) + objectLabel(single->getSupplierObj()));
        });
    sendIfChanged(links.get(), oldLinksSeq, linkLines);

    Ref<TextSequence> supplierLines = makeObj<TextSequence>();
    if (object) {
        QuentaVisitor visitor(supplierLines);
        visitSuppliers(object.get(), visitor);
    }
    sendIfChanged(suppliers.get(), oldSuppliersSeq, supplierLines);

    Ref<TextSequence> clientLines = makeObj<TextSequence>();
    if (object) {
        QuentaVisitor visitor(clientLines);
        visitClients(object.get(), visitor);
    }
    sendIfChanged(clients.get(), oldClientsSeq, clientLines);
}

void ObjInspector::sendIfChanged(DataOutputPort* output, Link<TextSequence>& old, const Ref<TextSequence>& sequence)
{
    if (old && sequence->equals(Ref<TextSequence>(old.get())))
        return;
    if (!output)
        throw ConcreteUndefinedExcep("ObjInspector: missing output");
    output->emit(makeObj<TextSeqTk>(sequence));
    old = sequence;
}

VN_REGISTER_PROCESSOR(ObjInspector, "ZDK", "ZDK Object Inspector");

} // namespace vn
